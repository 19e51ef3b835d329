#include "FontReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

namespace fontinstaller {
namespace {

constexpr std::size_t kOffsetTableSize = 12;
constexpr std::size_t kDirectoryEntrySize = 16;
constexpr std::uint64_t kLargestTable = 0x80000000u; // rounded lengths from here on are not loaded

// name table
constexpr std::size_t kNameCount = 2;
constexpr std::size_t kNameStringOffset = 4;
constexpr std::size_t kNameRecords = 6;
constexpr std::size_t kNameRecordSize = 12;
// name record
constexpr std::size_t kRecordPlatformID = 0;
constexpr std::size_t kRecordLanguageID = 4;
constexpr std::size_t kRecordNameID = 6;
constexpr std::size_t kRecordLength = 8;
constexpr std::size_t kRecordOffset = 10;
// OS/2 table
constexpr std::size_t kOs2Version = 0;
constexpr std::size_t kOs2CodePageRange1 = 78;
constexpr std::size_t kOs2CodePageRange2 = 82;

// The most of each loaded table any read can address, whatever the directory claims: a name table's
// records follow its 6-byte header, at most 65535 of them, and its strings lie within 16-bit offsets and
// lengths from a 16-bit storage offset; the OS/2 fields end with the second code page range.
constexpr std::uint64_t kNameTableReach =
    std::max<std::uint64_t>(kNameRecords + 0xFFFF * kNameRecordSize, 3 * std::uint64_t{0xFFFF});
constexpr std::uint64_t kOs2TableReach = kOs2CodePageRange2 + 4;

constexpr std::uint16_t kPlatformMacintosh = 1;
constexpr std::uint16_t kPlatformWindows = 3;
constexpr std::uint16_t kLanguageUsEnglish = 0x0409;

std::uint16_t bigEndian16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

std::uint32_t bigEndian32(const std::uint8_t* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// Reads from a loaded table; every read is checked against the table's length.
class TableReader
{
public:
    explicit TableReader(const LoadedTable& table) : table_(table) {}

    std::optional<std::uint16_t> u16(std::uint64_t offset) const
    {
        std::array<std::uint8_t, 2> bytes{};
        return copy(offset, bytes) ? std::optional(bigEndian16(bytes.data())) : std::nullopt;
    }
    std::optional<std::uint32_t> u32(std::uint64_t offset) const
    {
        std::array<std::uint8_t, 4> bytes{};
        return copy(offset, bytes) ? std::optional(bigEndian32(bytes.data())) : std::nullopt;
    }
    // The bytes [offset, offset + length), or nothing when any of them lies outside the table.
    std::optional<std::vector<std::uint8_t>> bytes(std::uint64_t offset, std::uint64_t length) const
    {
        if (!inside(offset, length)) {
            return std::nullopt;
        }
        std::vector<std::uint8_t> out(static_cast<std::size_t>(length), 0);
        copy(offset, out);
        return out;
    }

private:
    bool inside(std::uint64_t offset, std::uint64_t length) const
    {
        return offset <= table_.length && length <= table_.length - offset;
    }

    // Copies what the file supplied; the rest of the table reads as zero.
    bool copy(std::uint64_t offset, std::span<std::uint8_t> out) const
    {
        if (!inside(offset, out.size())) {
            return false;
        }
        std::fill(out.begin(), out.end(), 0);
        const std::uint64_t supplied = table_.supplied.size();
        if (offset < supplied && !out.empty()) {
            const auto count =
                static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), supplied - offset));
            std::memcpy(out.data(), table_.supplied.data() + offset, count);
        }
        return true;
    }

    const LoadedTable& table_;
};

// Reads up to `size` bytes at `offset`; a short read leaves the rest zero.
std::vector<std::uint8_t> readAt(FontSource& file, std::uint64_t offset, std::size_t size)
{
    std::vector<std::uint8_t> bytes(size, 0);
    file.readAt(offset, bytes);
    return bytes;
}

// A font file opened for reading only: a font on a read-only medium is fine.
class FileFontSource final : public FontSource
{
public:
    explicit FileFontSource(const std::string& path) : file_(std::fopen(path.c_str(), "rb"))
    {
        if (file_ != nullptr) {
            // Every read is of a whole structure at its own place; a read-ahead buffer only costs.
            (void)std::setvbuf(file_, nullptr, _IONBF, 0);
        }
        if (file_ != nullptr && std::fseek(file_, 0, SEEK_END) == 0) {
            const long end = std::ftell(file_);
            size_ = end > 0 ? static_cast<std::uint64_t>(end) : 0;
        }
    }
    ~FileFontSource() override
    {
        if (file_ != nullptr) {
            (void)std::fclose(file_); // read only: nothing to lose
        }
    }
    FileFontSource(const FileFontSource&) = delete;
    FileFontSource& operator=(const FileFontSource&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    std::uint64_t size() const override { return size_; }
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) override
    {
        if (out.empty() || offset >= size_ || std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
            return 0;
        }
        return std::fread(out.data(), 1, out.size(), file_);
    }

private:
    std::FILE* file_;
    std::uint64_t size_ = 0;
};

const LoadedTable* firstTable(const FontFile& record, const char (&tag)[5])
{
    for (std::size_t i = 0; i < record.directory.size(); ++i) {
        if (std::memcmp(record.directory[i].tag.data(), tag, 4) == 0) {
            return record.tables[i] ? &*record.tables[i] : nullptr;
        }
    }
    return nullptr;
}

struct NameRecord
{
    std::uint16_t platformID;
    std::uint16_t languageID;
    std::uint16_t nameID;
    std::uint16_t length;
    std::uint16_t offset;
};

std::optional<NameRecord> nameRecord(const TableReader& table, std::uint64_t index)
{
    const std::uint64_t at = kNameRecords + index * kNameRecordSize;
    const auto platform = table.u16(at + kRecordPlatformID);
    const auto language = table.u16(at + kRecordLanguageID);
    const auto name = table.u16(at + kRecordNameID);
    const auto length = table.u16(at + kRecordLength);
    const auto offset = table.u16(at + kRecordOffset);
    if (!platform || !language || !name || !length || !offset) {
        return std::nullopt;
    }
    return NameRecord{*platform, *language, *name, *length, *offset};
}

} // namespace

std::size_t MemoryFontSource::readAt(std::uint64_t offset, std::span<std::uint8_t> out)
{
    if (offset >= bytes_.size() || out.empty()) {
        return 0;
    }
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), bytes_.size() - offset));
    std::memcpy(out.data(), bytes_.data() + offset, count);
    return count;
}

namespace {

std::uint64_t reachOf(const DirectoryEntry& entry, std::uint64_t length)
{
    if (std::memcmp(entry.tag.data(), "name", 4) == 0) {
        return kNameTableReach;
    }
    if (std::memcmp(entry.tag.data(), "OS/2", 4) == 0) {
        return kOs2TableReach;
    }
    return length;
}

} // namespace

std::optional<LoadedTable> LoadFontTable(FontSource& file, const FontFile& record, std::size_t index)
{
    const DirectoryEntry& entry = record.directory.at(index);
    const std::uint64_t rounded = (std::uint64_t{entry.length} + 3) & ~std::uint64_t{3};
    if (rounded >= kLargestTable) {
        return std::nullopt;
    }
    // Only what the file holds and the reader can address is read and kept; a hostile length, or a
    // sparse file that claims gigabytes, costs no memory.
    const std::uint64_t size = file.size();
    const std::uint64_t available = entry.offset < size ? size - entry.offset : 0;
    const std::uint64_t reach = reachOf(entry, rounded);
    LoadedTable table;
    table.length = static_cast<std::uint32_t>(rounded);
    table.supplied =
        readAt(file, entry.offset, static_cast<std::size_t>(std::min({rounded, available, reach})));
    return table;
}

std::unique_ptr<FontFile> LoadFontFile(const std::string& path)
{
    FileFontSource file(path);
    if (!file.isOpen()) {
        return nullptr;
    }
    return LoadFontFile(file);
}

std::unique_ptr<FontFile> LoadFontFile(FontSource& file)
{
    auto record = std::make_unique<FontFile>();
    const std::vector<std::uint8_t> header = readAt(file, 0, kOffsetTableSize);
    std::copy(header.begin(), header.end(), record->offsetTable.begin());
    if (bigEndian32(record->offsetTable.data()) != 0x00010000u) {
        return nullptr;
    }
    record->numTables = static_cast<std::int16_t>(bigEndian16(record->offsetTable.data() + 4));
    if (record->numTables < 0) {
        return nullptr;
    }

    const auto count = static_cast<std::size_t>(record->numTables);
    const std::vector<std::uint8_t> directory = readAt(file, kOffsetTableSize, count * kDirectoryEntrySize);
    record->directory.resize(count);
    record->tables.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* bytes = directory.data() + i * kDirectoryEntrySize;
        DirectoryEntry& entry = record->directory[i];
        std::memcpy(entry.tag.data(), bytes, 4);
        entry.checkSum = bigEndian32(bytes + 4);
        entry.offset = bigEndian32(bytes + 8);
        entry.length = bigEndian32(bytes + 12);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto& tag = record->directory[i].tag;
        if (std::memcmp(tag.data(), "name", 4) == 0 || std::memcmp(tag.data(), "OS/2", 4) == 0) {
            record->tables[i] = LoadFontTable(file, *record, i);
        }
    }
    return record;
}

void FreeFontFile(std::unique_ptr<FontFile>& file)
{
    file.reset();
}

int FindFontName(const FontFile& record, std::uint16_t nameID, std::string& output, std::size_t capacity)
{
    const LoadedTable* loaded = firstTable(record, "name");
    if (loaded == nullptr || capacity == 0) {
        return -1;
    }
    const TableReader table(*loaded);
    const auto count = table.u16(kNameCount);
    const auto storage = table.u16(kNameStringOffset);
    if (!count || !storage) {
        return -1;
    }
    const std::size_t limit = capacity - 1;

    // A record whose header or string lies outside the table is passed over as missing.
    for (const std::uint16_t platform : {kPlatformWindows, kPlatformMacintosh}) {
        const std::uint16_t language = platform == kPlatformWindows ? kLanguageUsEnglish : 0;
        for (std::uint64_t i = 0; i < *count; ++i) {
            const auto name = nameRecord(table, i);
            if (!name) {
                break; // the records run out of the table
            }
            if (name->platformID != platform || name->nameID != nameID || name->languageID != language) {
                continue;
            }
            const auto string = table.bytes(std::uint64_t{*storage} + name->offset, name->length);
            if (!string) {
                continue;
            }
            std::string text;
            if (platform == kPlatformWindows) {
                // The low byte of each whole UTF-16BE unit; an odd last byte is half a unit and dropped.
                for (std::size_t at = 0; at + 1 < string->size(); at += 2) {
                    text += static_cast<char>((*string)[at + 1]);
                }
            } else {
                text.assign(string->begin(), string->end());
            }
            // The name is a C text: it ends at its first NUL, and at the capacity.
            text.resize(std::min({text.find('\0'), text.size(), limit}));
            output = std::move(text);
            return 0;
        }
    }
    return -1;
}

int GetFontNames(const std::string* path, std::string* family, std::string* fullName, std::size_t capacity)
{
    if (path == nullptr || family == nullptr || capacity == 0) {
        return -1;
    }
    std::unique_ptr<FontFile> record = LoadFontFile(*path);
    if (!record) {
        return -1;
    }
    const int familyFound = FindFontName(*record, 1, *family, capacity);
    std::string ignored;
    const int fullFound = FindFontName(*record, 4, fullName != nullptr ? *fullName : ignored, capacity);
    FreeFontFile(record);
    return familyFound == 0 && fullFound == 0 ? 0 : -1;
}

int FindCodePages(const FontFile& record, std::uint32_t& range1, std::uint32_t& range2)
{
    const LoadedTable* loaded = firstTable(record, "OS/2");
    if (loaded == nullptr) {
        return -1;
    }
    const TableReader table(*loaded);
    const auto version = table.u16(kOs2Version);
    const auto first = table.u32(kOs2CodePageRange1);
    const auto second = table.u32(kOs2CodePageRange2);
    // Version 0 has no code page fields; a table too short to hold them has none either.
    if (!version || *version == 0 || !first || !second) {
        return -1;
    }
    range1 = *first;
    range2 = *second;
    return 0;
}

int GetFontCodePages(const std::string* path, std::uint32_t* range1, std::uint32_t* range2)
{
    if (range1 == nullptr || range2 == nullptr) {
        return -1;
    }
    *range1 = 0;
    *range2 = 0;
    std::unique_ptr<FontFile> record = path != nullptr ? LoadFontFile(*path) : nullptr;
    if (!record) {
        return -1;
    }
    const int found = FindCodePages(*record, *range1, *range2);
    FreeFontFile(record);
    return found;
}

} // namespace fontinstaller
