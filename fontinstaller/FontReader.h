#pragma once

// Reads the family name, full name and code page ranges of a TrueType font file.
//
// Validation contract: the reader trusts nothing in the file. It reads the 12-byte offset table, the
// table directory and the "name" and "OS/2" tables, each in one read of no more than the file holds
// and the reader's own offsets can address (a sparse file claiming huge tables costs no memory); a
// short read leaves zeros.
// Every later read of a name record, a string or an OS/2 field is checked against the loaded table, and
// what lies partly outside it counts as missing. Only files that begin with the TrueType 1.0 version
// (00 01 00 00) are read; fonts are opened for reading only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fontinstaller {

// One loaded table. Its length is the directory's length rounded up to a multiple of 4; only what the
// file supplied is held, everything past it reads as zero.
struct LoadedTable
{
    std::uint32_t length = 0;
    std::vector<std::uint8_t> supplied;
};

struct DirectoryEntry
{
    std::array<char, 4> tag{};
    std::uint32_t checkSum = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// A font file as loaded: its offset table, its whole directory, and the "name" and "OS/2" tables in the
// slots of their directory entries.
struct FontFile
{
    std::int16_t numTables = 0;
    std::array<std::uint8_t, 12> offsetTable{};
    std::vector<DirectoryEntry> directory;
    std::vector<std::optional<LoadedTable>> tables; // one slot per directory entry
};

// Where a font's bytes come from.
class FontSource
{
public:
    virtual ~FontSource() = default;

    virtual std::uint64_t size() const = 0;
    // Reads up to out.size() bytes at `offset` in one read; how many it got.
    virtual std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
};

// A font already in memory, for fuzzing; the bytes must outlive the source.
class MemoryFontSource final : public FontSource
{
public:
    explicit MemoryFontSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

private:
    std::span<const std::uint8_t> bytes_;
};

// Nothing when the file cannot be opened for reading, does not begin with 00 01 00 00, or claims a
// negative number of tables.
std::unique_ptr<FontFile> LoadFontFile(const std::string& path);
std::unique_ptr<FontFile> LoadFontFile(FontSource& file);
void FreeFontFile(std::unique_ptr<FontFile>& file);
// The table of directory entry `index`, read in one read; nothing when its rounded length is 2^31 or more.
std::optional<LoadedTable> LoadFontTable(FontSource& file, const FontFile& record, std::size_t index);
// The name with this nameID: the first Windows record in US English (the low byte of each UTF-16BE
// unit), else the first Macintosh record in language 0 (its bytes). At most capacity - 1 bytes are
// kept. 0 when found, -1 when not; the output is untouched then.
int FindFontName(const FontFile& record, std::uint16_t nameID, std::string& output, std::size_t capacity);

// ulCodePageRange1 and 2 of the first "OS/2" table; 0 when found, else -1 and the outputs untouched.
int FindCodePages(const FontFile& record, std::uint32_t& range1, std::uint32_t& range2);

// Family (nameID 1) and full name (nameID 4). 0 when both were found, -1 otherwise; a name not found
// leaves its output as it was.
int GetFontNames(const std::string* path, std::string* family, std::string* fullName, std::size_t capacity);
// ulCodePageRange1 and 2 of the "OS/2" table; 0 on success, else -1 with both ranges 0.
int GetFontCodePages(const std::string* path, std::uint32_t* range1, std::uint32_t* range2);

} // namespace fontinstaller
