#pragma once

// Builds TrueType font files byte by byte for tests: offset table, directory, "name" and "OS/2".

#include <cstdint>
#include <string>
#include <vector>

namespace fontinstaller::testing {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

inline void put32(Bytes& out, std::uint32_t value)
{
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

struct NameRecord
{
    std::uint16_t platformID;
    std::uint16_t encodingID;
    std::uint16_t languageID;
    std::uint16_t nameID;
    Bytes string;
};

// A UTF-16BE string of ASCII text, as Windows records hold it.
inline Bytes utf16(const std::string& ascii)
{
    Bytes out;
    for (const char c : ascii) {
        put16(out, static_cast<std::uint8_t>(c));
    }
    return out;
}

inline Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

inline Bytes nameTable(const std::vector<NameRecord>& records)
{
    Bytes table;
    put16(table, 0);                                                   // format
    put16(table, static_cast<std::uint32_t>(records.size()));          // count
    put16(table, static_cast<std::uint32_t>(6 + 12 * records.size())); // stringOffset
    Bytes storage;
    for (const NameRecord& record : records) {
        put16(table, record.platformID);
        put16(table, record.encodingID);
        put16(table, record.languageID);
        put16(table, record.nameID);
        put16(table, static_cast<std::uint32_t>(record.string.size())); // length
        put16(table, static_cast<std::uint32_t>(storage.size()));       // offset in the storage
        storage.insert(storage.end(), record.string.begin(), record.string.end());
    }
    table.insert(table.end(), storage.begin(), storage.end());
    return table;
}

// The usual pair: family and full name in US English for Windows.
inline Bytes windowsNames(const std::string& family, const std::string& fullName)
{
    return nameTable({{3, 1, 0x0409, 1, utf16(family)}, {3, 1, 0x0409, 4, utf16(fullName)}});
}

inline Bytes os2Table(std::uint16_t version, std::uint32_t range1, std::uint32_t range2)
{
    Bytes table;
    put16(table, version);
    table.resize(78, 0);  // xAvgCharWidth .. usWinDescent
    put32(table, range1); // ulCodePageRange1
    put32(table, range2); // ulCodePageRange2
    table.resize(96, 0);
    return table;
}

struct Table
{
    std::string tag;
    Bytes bytes;
    // For malformed directories: stated instead of the real offset and length when set.
    std::uint32_t statedOffset = 0;
    std::uint32_t statedLength = 0;
};

inline Bytes fontFile(const std::vector<Table>& tables, std::uint32_t version = 0x00010000)
{
    Bytes file;
    put32(file, version);
    put16(file, static_cast<std::uint32_t>(tables.size())); // numTables
    put16(file, 0);                                         // searchRange
    put16(file, 0);                                         // entrySelector
    put16(file, 0);                                         // rangeShift
    std::uint32_t offset = static_cast<std::uint32_t>(12 + 16 * tables.size());
    Bytes data;
    for (const Table& table : tables) {
        file.insert(file.end(), table.tag.begin(), table.tag.end());
        put32(file, 0); // checkSum
        put32(file, table.statedOffset != 0 ? table.statedOffset
                                            : offset + static_cast<std::uint32_t>(data.size()));
        put32(file,
              table.statedLength != 0 ? table.statedLength : static_cast<std::uint32_t>(table.bytes.size()));
        data.insert(data.end(), table.bytes.begin(), table.bytes.end());
        data.resize((data.size() + 3) & ~std::size_t{3}, 0);
    }
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

} // namespace fontinstaller::testing
