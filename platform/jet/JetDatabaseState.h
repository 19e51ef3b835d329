#pragma once

// Internal to the reader: what an open database and an opened table hold, shared by the catalog, the
// rows and the public API.

#include "JetDatabase.h"
#include "JetPages.h"
#include "JetTableDefinition.h"
#include "JetText.h"
#include "platform/Failure.h"

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::jet {
namespace detail {

[[noreturn]] inline void throwDamaged(const std::string& fileName, const char* reason)
{
    throw Failure(status::kGeneralFailure,
                  "The database file \"" + fileName + "\" is damaged: " + reason + ".");
}

[[noreturn]] inline void throwTooLarge(const std::string& fileName)
{
    throw Failure(status::kGeneralFailure,
                  "The database file \"" + fileName + "\" is too large to read in the memory available.");
}

// Runs `read`, turning what the bounds checks find into the damaged-file Failure, and memory the file
// asks for beyond what there is into a Failure too: no bare std::bad_alloc reaches a user.
template <typename Read>
auto guarded(const std::string& fileName, Read&& read) -> decltype(read())
{
    try {
        return read();
    } catch (const Damage& damage) {
        throwDamaged(fileName, damage.reason);
    } catch (const std::bad_alloc&) {
        throwTooLarge(fileName);
    } catch (const std::length_error&) {
        throwTooLarge(fileName);
    }
}

} // namespace detail

struct CatalogEntry
{
    std::string name;
    std::u16string foldedName;
    std::uint32_t definitionPage = 0;
    bool userTable = false;
};

class DatabaseState
{
public:
    DatabaseState(std::unique_ptr<detail::PageSource> source, const JetHeader& header, std::string fileName)
        : fileName(std::move(fileName)), header(header), file(std::move(source), header)
    {}

    std::string text(std::span<const std::uint8_t> bytes) const
    {
        return header.version == JetVersion::Jet3 ? codePageToUtf8(bytes, header.codePage)
                                                  : jet4TextToUtf8(bytes);
    }

    std::string fileName;
    JetHeader header;
    detail::PageFile file;
    std::vector<CatalogEntry> catalog;
};

class TableState
{
public:
    std::shared_ptr<const DatabaseState> database;
    std::string name;
    detail::TableDefinition definition;
    std::vector<std::u16string> foldedColumnNames;

    // The row that maps the table's data pages.
    detail::ByteView usageMap() const
    {
        const detail::PageFile& file = database->file;
        return file.row(file.page(definition.usedPages.page), definition.usedPages.row);
    }
};

} // namespace platform::jet
