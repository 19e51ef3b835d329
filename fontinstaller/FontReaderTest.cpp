/*
 * Tests of the TrueType name and code page reader: each test builds font bytes with the
 * FontBuilder helpers, writes them as a file in a temporary folder, and checks what GetFontNames,
 * GetFontCodePages or FindFontName return. The FontReader fixture holds the folder and turns a
 * result code and its outputs into strings, so one comparison checks both. RecordChoice runs the
 * same font layout over a table of name record cases. A counting in-memory FontSource checks that
 * claimed table lengths are not read in full.
 */
#include "FontReader.h"

#include "platform/testing/TemporaryFolder.h"
#include "testing/FontBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>

#include <gtest/gtest.h>

#include <stdlib.h>

namespace fontinstaller {
namespace {

namespace fs = std::filesystem;
using namespace testing;

class FontReader : public ::testing::Test
{
protected:
    // Built in the fixture's constructor, before SetUp runs, so its path is ready there.
    platform::testing::TemporaryFolder temporary{"lumeno-fonts"};

    void SetUp() override
    {
        // An ASSERT in SetUp stops the test before any file is written into an empty folder path.
        ASSERT_FALSE(temporary.path().empty());
        folder = temporary.path();
    }

    // Every call with the default name writes the same font.ttf, so a later call replaces the
    // earlier file.
    std::string write(const Bytes& bytes, const std::string& name = "font.ttf") const
    {
        const std::string path = folder + "/" + name;
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Family and full name, or "-1" when GetFontNames fails (the outputs start as "untouched").
    std::pair<std::string, std::string> names(const Bytes& font, std::size_t capacity = 256) const
    {
        const std::string path = write(font);
        std::string family = "untouched";
        std::string full = "untouched";
        const int result = GetFontNames(&path, &family, &full, capacity);
        if (result != 0) {
            // Failure is folded into the family string: no names at all gives "-1 untouched", a
            // family found without a full name gives "-1 Demo".
            return {"-1 " + family, full};
        }
        return {family, full};
    }

    std::string folder;
};

struct RecordCase
{
    const char* name;
    std::vector<NameRecord> records;
    std::string expectedFamily; // "-1 untouched" when nothing may be taken
};

// Lets gtest print a failing parameter by its case name.
std::ostream& operator<<(std::ostream& out, const RecordCase& c)
{
    return out << c.name;
}

class RecordChoice : public FontReader, public ::testing::WithParamInterface<RecordCase>
{};

TEST_P(RecordChoice, TakesTheRightRecord)
{
    // Each case gets a US English Windows full name appended last, so only the records listed in
    // the case decide the family.
    std::vector<NameRecord> records = GetParam().records;
    records.push_back({3, 1, 0x0409, 4, utf16("Full")});
    EXPECT_EQ(names(fontFile({{"name", nameTable(records)}})).first, GetParam().expectedFamily);
}

// The case names become the test names, so each must be a valid identifier; the Cyrillic case
// keeps 0x10 from the unit 04 10, and the odd-length case keeps 00 41 as "A".
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordChoice,
    ::testing::Values(
        RecordCase{"WindowsEnglishBeatsAnEarlierMacintoshRecord",
                   {{1, 0, 0, 1, bytesOf("Mac")}, {3, 1, 0x0409, 1, utf16("Windows")}},
                   "Windows"},
        RecordCase{"OtherWindowsLanguagesAreNeverTaken",
                   {{3, 1, 0x0407, 1, utf16("Deutsch")}, {1, 0, 0, 1, bytesOf("Mac")}},
                   "Mac"},
        RecordCase{"OnlyAnotherLanguageGivesNothing", {{3, 1, 0x040C, 1, utf16("Francais")}}, "-1 untouched"},
        RecordCase{"MacintoshNeedsLanguageZero", {{1, 0, 11, 1, bytesOf("Japanese")}}, "-1 untouched"},
        RecordCase{"EncodingPlaysNoPart", {{3, 0, 0x0409, 1, utf16("Symbol")}}, "Symbol"},
        RecordCase{"LowBytesOfEachUnit", {{3, 1, 0x0409, 1, Bytes{0x00, 0x41, 0x00, 0x62}}}, "Ab"},
        RecordCase{"CyrillicKeepsItsLowByte", {{3, 1, 0x0409, 1, Bytes{0x04, 0x10}}}, "\x10"},
        RecordCase{"MacintoshBytesAreCopied", {{1, 0, 0, 1, Bytes{'C', 0x8E, 'l'}}}, "C\x8El"},
        RecordCase{"AnOddLengthDropsTheHalfUnit", {{3, 1, 0x0409, 1, Bytes{0x00, 0x41, 0x00}}}, "A"},
        RecordCase{"AnEmptyStringIsAName", {{3, 1, 0x0409, 1, Bytes{}}}, ""}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

TEST_F(FontReader, ReadsNamesAndCodePages)
{
    const std::string path = write(fontFile(
        {{"OS/2", os2Table(1, 0x0000009F, 0x12345678)}, {"name", windowsNames("Demo", "Demo Bold")}}));
    std::string family, full;
    EXPECT_EQ(GetFontNames(&path, &family, &full, 256), 0);
    EXPECT_EQ(family, "Demo");
    EXPECT_EQ(full, "Demo Bold");
    // Set to 7 so the test can see that both ranges are written.
    std::uint32_t range1 = 7, range2 = 7;
    EXPECT_EQ(GetFontCodePages(&path, &range1, &range2), 0);
    EXPECT_EQ(range1, 0x9Fu);
    EXPECT_EQ(range2, 0x12345678u);
}

TEST_F(FontReader, ReadsAFontItMayNotWrite)
{
    const std::string path = write(fontFile({{"name", windowsNames("Demo", "Demo")}}));
    // Write permission is removed, so the later GetFontNames call shows that fonts are opened for
    // reading only.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(names(fontFile({{"name", windowsNames("Demo", "Demo")}})).first, "Demo");
    std::string family, full;
    EXPECT_EQ(GetFontNames(&path, &family, &full, 256), 0);
}

TEST_F(FontReader, RejectsOtherHeadersAndMissingFiles)
{
    const Bytes names = windowsNames("Demo", "Demo");
    // Each of these version words is rejected, though the rest of the file is a valid font.
    for (const std::uint32_t version :
         {0x4F54544Fu /* OTTO */, 0x74746366u /* ttcf */, 0x74727565u /* true */}) {
        EXPECT_EQ(this->names(fontFile({{"name", names}}, version)).first, "-1 untouched")
            << std::hex << version;
    }
    const std::string missing = folder + "/missing.ttf";
    std::string family = "untouched";
    std::uint32_t range1 = 7, range2 = 7;
    // The same string is both outputs; since the file is missing, neither may be touched.
    EXPECT_EQ(GetFontNames(&missing, &family, &family, 256), -1);
    EXPECT_EQ(family, "untouched");
    EXPECT_EQ(GetFontCodePages(&missing, &range1, &range2), -1);
    EXPECT_EQ(range1, 0u);
    EXPECT_EQ(range2, 0u);
    EXPECT_EQ(GetFontNames(nullptr, &family, &family, 256), -1);
    EXPECT_EQ(GetFontNames(&missing, nullptr, &family, 256), -1);
    // Unlike the name outputs, failed code page reads set the ranges to 0.
    EXPECT_EQ(GetFontCodePages(&missing, nullptr, &range2), -1);
}

TEST_F(FontReader, CodePagesNeedAnOs2TableWithThem)
{
    const Bytes names = windowsNames("Demo", "Demo");
    Bytes shortOs2 = os2Table(1, 0xFF, 0xFF);
    shortOs2.resize(80); // ends inside ulCodePageRange1
    // Each font lacks usable ranges differently: no OS/2 table, a version 0 table that still holds
    // the bytes, or 80 bytes where the ranges need bytes 78 to 85.
    const std::vector<std::pair<const char*, Bytes>> fonts = {
        {"no OS/2", fontFile({{"name", names}})},
        {"version 0", fontFile({{"name", names}, {"OS/2", os2Table(0, 0xFF, 0xFF)}})},
        {"too short", fontFile({{"name", names}, {"OS/2", shortOs2}})},
    };
    for (const auto& [name, font] : fonts) {
        const std::string path = write(font);
        std::uint32_t range1 = 7, range2 = 7;
        EXPECT_EQ(GetFontCodePages(&path, &range1, &range2), -1) << name;
        EXPECT_EQ(range1, 0u) << name;
        EXPECT_EQ(range2, 0u) << name;
    }
}

TEST_F(FontReader, MalformedDirectoriesAndTablesStayInBounds)
{
    const Bytes names = windowsNames("Demo", "Demo Full");
    // Table lengths and offsets that point past the file, or ask for 4 GiB.
    EXPECT_EQ(this->names(fontFile({{"name", names, 0, 0xFFFFFFF0}})).first, "-1 untouched");
    // The offset lies far past the file, so the table reads as zeros and holds no records.
    EXPECT_EQ(this->names(fontFile({{"name", names, 0x7FFFFFF0, 0}})).first, "-1 untouched");
    EXPECT_EQ(this->names(fontFile({{"name", names, 0, 0x7FFFFFF0}})).first, "Demo")
        << "a table longer than the file is read as far as it goes";

    // A file cut inside the full name: what is missing reads as zero, which ends the name.
    Bytes cut = fontFile({{"name", names}});
    // The 56-byte name table ends the file; cutting 12 bytes removes six UTF-16 units of "Demo
    // Full", leaving "Dem".
    cut.resize(cut.size() - 12);
    EXPECT_EQ(this->names(cut), (std::pair<std::string, std::string>{"Demo", "Dem"}));

    // A record whose string runs past the table counts as missing.
    Bytes outside = nameTable({{3, 1, 0x0409, 1, utf16("Demo")}, {3, 1, 0x0409, 4, utf16("Full")}});
    // Offset 6 is the header, 12 the first record, 8 the second record's IDs; its length's low
    // byte becomes 0xF0, 240 bytes, beyond the 56-byte table.
    outside[6 + 12 + 8 + 1] = 0xF0; // the full name's length
    EXPECT_EQ(this->names(fontFile({{"name", outside}})),
              (std::pair<std::string, std::string>{"-1 Demo", "untouched"}));

    // A count of records far beyond the table.
    Bytes counted = names;
    // Bytes 2 and 3 are the record count, now 65535; the first real record is still found.
    counted[2] = 0xFF;
    counted[3] = 0xFF;
    EXPECT_EQ(this->names(fontFile({{"name", counted}})).first, "Demo");

    // numTables with its top bit set.
    Bytes negative = fontFile({{"name", names}});
    // Byte 4 is numTables' high byte, so the count reads as 0x8000, negative as an int16.
    negative[4] = 0x80;
    EXPECT_EQ(this->names(negative).first, "-1 untouched");

    // Shorter than its own offset table.
    EXPECT_EQ(this->names(Bytes{0x00, 0x01, 0x00, 0x00, 0x00}).first, "-1 untouched");
}

// A sparse file: a few real bytes in a file that claims a gigabyte. Counts what the reader asks of it.
class SparseFontSource final : public FontSource
{
public:
    // Reports 2^30 bytes, zero-fills every request, copies only the real bytes, and claims each
    // read returned in full.
    explicit SparseFontSource(Bytes start) : start_(std::move(start)) {}
    std::uint64_t size() const override { return std::uint64_t{1} << 30; }
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) override
    {
        // Counts bytes asked for, not bytes supplied, so the test measures what the reader
        // requests.
        requested += out.size();
        std::fill(out.begin(), out.end(), std::uint8_t{0});
        if (offset < start_.size()) {
            const auto count = std::min<std::uint64_t>(out.size(), start_.size() - offset);
            std::copy_n(start_.begin() + static_cast<std::ptrdiff_t>(offset), count, out.begin());
        }
        return out.size();
    }
    std::uint64_t requested = 0;

private:
    Bytes start_;
};

TEST_F(FontReader, ReadsNoMoreOfATableThanItsOffsetsCanReach)
{
    const Bytes names = windowsNames("Sparse", "Sparse Full");
    // Four name tables and one OS/2 table each claim 256 MiB, which fits the claimed 1 GiB file.
    std::vector<Table> tables(4, Table{"name", names, 0, 256u << 20});
    tables.push_back({"OS/2", os2Table(2, 0x4, 0), 0, 256u << 20});
    SparseFontSource file(fontFile(tables));
    const auto font = LoadFontFile(file);
    ASSERT_NE(font, nullptr);
    std::string family;
    ASSERT_EQ(FindFontName(*font, 1, family, 256), 0);
    EXPECT_EQ(family, "Sparse");
    // A name table reaches at most 6 + 65535 records of 12 bytes; an OS/2 table what its fields need.
    EXPECT_LE(file.requested, 4 * (6 + 65535 * 12) + 4096) << "claimed lengths cost no memory";
}

TEST_F(FontReader, ReadsDirectoriesOfMoreThan32Tables)
{
    std::vector<Table> tables;
    for (int i = 0; i < 40; ++i) {
        // Tags such as "x10_" are four characters, like real tags, and fill the directory beyond
        // 32 entries before OS/2 and name.
        tables.push_back({"x" + std::to_string(10 + i) + "_", Bytes(8, 1)});
    }
    tables.push_back({"OS/2", os2Table(2, 0x4, 0)});
    tables.push_back({"name", windowsNames("Many", "Many Tables")});
    EXPECT_EQ(names(fontFile(tables)), (std::pair<std::string, std::string>{"Many", "Many Tables"}));
}

TEST_F(FontReader, CutsNamesLongerThanTheCapacity)
{
    const std::string longName(300, 'N');
    // With capacity 256 at most 255 bytes are kept, so the 300-character family is cut while the
    // short full name is whole.
    const auto [family, full] = names(fontFile({{"name", windowsNames(longName, "Short")}}), 256);
    EXPECT_EQ(family, std::string(255, 'N'));
    EXPECT_EQ(full, "Short");
}

} // namespace
} // namespace fontinstaller
