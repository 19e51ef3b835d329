#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::jet {

enum class JetVersion
{
    Jet3, // Access 97: 2 KiB pages, text in the file's code page
    Jet4, // Access 2000-2003: 4 KiB pages, UTF-16 text
};

inline constexpr std::size_t kJet3PageSize = 2048;
inline constexpr std::size_t kJet4PageSize = 4096;
inline constexpr std::size_t kMaxPasswordCharacters = 20;

// What page 0 of a Jet database says about the whole file.
struct JetHeader
{
    JetVersion version = JetVersion::Jet4;
    std::size_t pageSize = kJet4PageSize;
    std::uint16_t codePage = 1252; // of Jet 3 texts
    std::uint32_t databaseKey = 0; // not 0: every page after page 0 is RC4-encoded ("encoded" database)
    double creationDate = 0;       // Jet 4: days since 1899-12-30; masks the stored password
    std::u16string storedPassword; // as stored, trailing zeros dropped; empty when there is none
};

// Reads page 0 (the whole page, or at least the file's first 2048 bytes). Throws Failure 0x80004005
// naming `fileName` when the bytes are no Jet 3 or Jet 4 database, saying what they are where that can be
// told (an Access 2007 or later database, a file too short to be a database, ...).
JetHeader readJetHeader(std::span<const std::uint8_t> page0, const std::string& fileName);

// Whether `password` (UTF-8) opens a file with this header, as the provider decides: exact
// comparison, case-sensitive; any password opens a file that has none.
bool passwordOpens(const JetHeader& header, std::string_view password);

// Decodes one page of an encoded database in place; does nothing for a database that is not encoded.
void decodePage(const JetHeader& header, std::uint32_t pageNumber, std::span<std::uint8_t> page);

// Writes the header fields of a new Jet 4 page 0 (4096 bytes): signature, version, code page 1252,
// no encoding key, the creation date and the password (UTF-8, at most 20 characters), and obfuscates
// the header region as Jet does. The rest of the page is the caller's.
void writeJet4Header(std::span<std::uint8_t> page0, double creationDate, std::string_view password);

} // namespace platform::jet
