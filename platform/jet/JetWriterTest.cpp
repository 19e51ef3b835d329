/*
 * Writes Jet 4 databases with writeJet4Database and checks them three ways: two external readers
 * read each file back, the project's own reader opens a hand-edited file, and the raw page bytes
 * are inspected. Each oracle test builds a NewTable and options, saves the bytes to a numbered
 * file in a temporary folder, and runs mdb-count, mdb-export and a node script using mdb-reader
 * through a shell pipe. The expected output of each reader is rebuilt from the same values by
 * mdbtoolsRow and jsonRow, so the expected rows and the written rows come from one source. A table
 * of spoiling functions checks that each invalid input throws a Failure whose description names
 * the offending part.
 */
#include "JetWriter.h"

#include "JetDatabase.h"
#include "platform/Failure.h"
#include "platform/testing/TemporaryFolder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Files the writer makes are read back by two independent readers: Debian's mdbtools and npm's
// mdb-reader (scripts/install-test-oracles.sh installs both). mdbtools prints Null and empty alike and
// non-BMP characters as "??"; mdb-reader tells those apart, so each value is checked in both forms.

namespace platform::jet {
namespace {

using ::testing::HasSubstr;

// exitCode stays -1 when the pipe cannot be opened or the process did not exit normally; out holds
// stdout and err holds stderr.
struct CommandResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Wraps text in single quotes for the shell and turns each inner quote into '\'' (close, escaped
// quote, reopen), so a'b becomes 'a'\''b'.
std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Stdout is read through the pipe, while stderr goes to the file at errPath and is read back after
// the process ends; each call's `2>` truncates that file, so err holds only this command's output.
CommandResult run(const std::string& command, const std::string& errPath)
{
    CommandResult result;
    FILE* pipe = popen((command + " 2>" + shellQuoted(errPath)).c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[65536];
    std::size_t got = 0;
    // Reads 64 KiB at a time until fread returns 0 at end of output.
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.out.append(buffer, got);
    }
    int status = pclose(pipe);
    // A process ended by a signal gives -1, which fails every exit-code check.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = readWhole(errPath);
    return result;
}

// A trailing separator makes no empty last part because the loop stops once start reaches the end:
// "a\nb\n" split on "\n" gives {"a", "b"}. Empty text gives no parts, and adjacent separators give
// an empty part.
std::vector<std::string> split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        parts.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
    return parts;
}

std::string jsonString(const std::string& text)
{
    std::string json = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else {
            json += static_cast<char>(c);
        }
    }
    return json + "\"";
}

// As mdb-reader's JSON.stringify prints a row.
std::string jsonRow(const std::vector<NewValue>& row)
{
    std::string json = "[";
    for (std::size_t i = 0; i < row.size(); ++i) {
        json += i == 0 ? "" : ",";
        if (const auto* number = std::get_if<std::int64_t>(&row[i])) {
            json += std::to_string(*number);
        } else if (const auto* text = std::get_if<std::string>(&row[i])) {
            json += jsonString(*text);
        } else {
            json += "null";
        }
    }
    return json + "]";
}

// As mdb-export prints a row: Null as nothing, each character outside the BMP as "??".
std::string mdbtoolsRow(const std::vector<NewValue>& row)
{
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
        line += i == 0 ? "" : "\x1f";
        if (const auto* number = std::get_if<std::int64_t>(&row[i])) {
            line += std::to_string(*number);
        } else if (const auto* text = std::get_if<std::string>(&row[i])) {
            for (std::size_t at = 0; at < text->size(); ++at) {
                if ((static_cast<unsigned char>((*text)[at]) & 0xF8) == 0xF0) {
                    line += "??";
                    at += 3;
                } else {
                    line += (*text)[at];
                }
            }
        }
    }
    return line;
}

// SetUp stops every oracle test early with a hint when either reader is missing.
class JetWriterOracleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists(std::string(LUMENO_JET_ORACLE_MODULES) + "/mdb-reader"))
            << "Run scripts/install-test-oracles.sh BUILD_DIR first.";
        // command -v succeeds only when mdb-export is found on PATH.
        ASSERT_EQ(run("command -v mdb-export", errPath()).exitCode, 0)
            << "Run scripts/install-test-oracles.sh BUILD_DIR first.";
    }

    std::string errPath() const { return folder_.path() + "/stderr"; }

    // files_ numbers each saved file, so several writes in one test never overwrite each other.
    std::string save(const std::vector<std::uint8_t>& bytes)
    {
        std::string path = folder_.path() + "/written" + std::to_string(files_++) + ".mdb";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Both readers must read exactly `expectedRows` (in their stored order) and the password, silently.
    void expectOraclesRead(const NewTable& table, const NewDatabaseOptions& options,
                           const std::vector<std::vector<NewValue>>& expectedRows)
    {
        expectOraclesReadFile(save(writeJet4Database(table, options)), table, options, expectedRows);
    }

    // The file's row count, its exported values and mdb-reader's view of the password, table,
    // columns and rows must all match, and each reader must print nothing on stderr.
    void expectOraclesReadFile(const std::string& path, const NewTable& table,
                               const NewDatabaseOptions& options,
                               const std::vector<std::vector<NewValue>>& expectedRows)
    {
        // mdb-count prints the row count followed by a newline.
        CommandResult count =
            run("mdb-count " + shellQuoted(path) + " " + shellQuoted(table.name), errPath());
        EXPECT_EQ(count.exitCode, 0);
        EXPECT_EQ(count.out, std::to_string(expectedRows.size()) + "\n");
        EXPECT_EQ(count.err, "");

        // -H drops the header line and -Q leaves text unquoted. 0x1F between fields and 0x1E after
        // rows keep values containing commas or quotes from being split.
        CommandResult exported =
            run("mdb-export -H -Q -d " + shellQuoted("\x1f") + " -R " + shellQuoted("\x1e") + " " +
                    shellQuoted(path) + " " + shellQuoted(table.name),
                errPath());
        EXPECT_EQ(exported.exitCode, 0);
        EXPECT_EQ(exported.err, "");
        std::vector<std::string> exportedRows = split(exported.out, "\x1e");
        ASSERT_EQ(exportedRows.size(), expectedRows.size()) << "mdb-export";
        for (std::size_t i = 0; i < expectedRows.size(); ++i) {
            ASSERT_EQ(exportedRows[i], mdbtoolsRow(expectedRows[i])) << "mdb-export, row " << i;
        }

        // The dump script gets the module folder, the file and the password, which is an empty
        // argument when there is none.
        CommandResult dumped = run("node " + shellQuoted(LUMENO_JET_MDB_READER_DUMP) + " " +
                                       shellQuoted(LUMENO_JET_ORACLE_MODULES) + " " + shellQuoted(path) +
                                       " " + shellQuoted(options.password),
                                   errPath());
        EXPECT_EQ(dumped.exitCode, 0);
        EXPECT_EQ(dumped.err, "");
        std::vector<std::string> lines = split(dumped.out, "\n");
        ASSERT_EQ(lines.size(), expectedRows.size() + 2) << "mdb-reader";
        // mdb-reader reports no password as null rather than as an empty string.
        std::string password = options.password.empty() ? "null" : jsonString(options.password);
        EXPECT_EQ(lines[0], "{\"password\":" + password + ",\"tables\":[" + jsonString(table.name) + "]}");
        std::string columns;
        for (const NewColumn& column : table.columns) {
            columns += (columns.empty() ? "" : ",") + jsonString(column.name);
        }
        EXPECT_EQ(lines[1], "{\"table\":" + jsonString(table.name) + ",\"columns\":[" + columns +
                                "],\"rowCount\":" + std::to_string(expectedRows.size()) + "}");
        for (std::size_t i = 0; i < expectedRows.size(); ++i) {
            ASSERT_EQ(lines[i + 2], jsonRow(expectedRows[i])) << "mdb-reader, row " << i;
        }
    }

private:
    testing::TemporaryFolder folder_{"jet-writer-test"};
    int files_ = 0;
};

// Four columns: two Long Integers, a 255-character Text named "4" and a Memo named "3". The table
// has no rows.
NewTable signTable()
{
    return {"FLASHSIGN",
            {{"Month", ColumnType::LongInteger},
             {"Day", ColumnType::LongInteger},
             {"4", ColumnType::Text, 255},
             {"3", ColumnType::Memo}},
            {}};
}

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Sizes in UTF-16 units: kArabicLetter 1, kNonBmp 2, kByteOrderMark 1, kArabicWord 3 (6 UTF-8
// bytes).
const std::string kArabicLetter = "\xd8\xb3";               // U+0633, 2 bytes in UTF-16
const std::string kNonBmp = "\xf0\x9f\x8c\x99";             // U+1F319, a surrogate pair
const std::string kByteOrderMark = "\xef\xbb\xbf";          // U+FEFF
const std::string kArabicWord = "\xd9\x86\xd8\xac\xd9\x85"; // "star"

TEST_F(JetWriterOracleTest, SignValuesReadBackExactly)
{
    NewTable table = signTable();
    // Memo lengths in UTF-16 bytes around each storage boundary: 64 inline, 4080 one long-value row,
    // 4076 a chain piece.
    table.rows = {
        {std::int64_t{1}, std::int64_t{1}, std::string("Sunny"), std::string("A bright day.")},
        {std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}},
        {std::int64_t{2}, std::int64_t{29}, std::string(), std::string()},
        {std::int64_t{3}, std::int64_t{-2147483648}, kArabicWord, repeated(kArabicLetter, 32)},
        {std::int64_t{4}, std::int64_t{2147483647}, "Moon " + kNonBmp, "Night " + kNonBmp + kArabicWord},
        {std::int64_t{5}, std::int64_t{0}, repeated("x", 255), repeated(kArabicLetter, 33)},
        {std::int64_t{6}, std::int64_t{6}, repeated(kNonBmp, 127) + "a", repeated("m", 2040)},
        {std::int64_t{7}, std::int64_t{7}, std::string("\"quoted\", \\ 'single'"), repeated("m", 2041)},
        {std::int64_t{8}, std::int64_t{8}, std::string("chain of two"), repeated(kArabicLetter, 3000)},
        {std::int64_t{9}, std::int64_t{9}, std::string("chain of three"),
         repeated(kArabicWord + " " + kNonBmp, 1000)},
        {std::int64_t{10}, std::int64_t{10}, std::string("after the chains"), repeated("z", 70)},
        // FF FE, the first bytes of U+FEFF, also mark a compressed text.
        {std::int64_t{11}, std::int64_t{11}, kByteOrderMark + "mark", kByteOrderMark},
        {std::int64_t{12}, std::int64_t{12}, kByteOrderMark, kByteOrderMark + repeated(kArabicWord, 40)},
    };
    // Worked sizes: 32 Arabic letters are 64 bytes and 33 are 66. 2040 "m" are 4080 bytes and 2041
    // are 4082. 3000 letters are 6000 bytes, so two 4076-byte pieces. 1000 times word, space and
    // moon is 1000 × 6 units = 12000 bytes, so three pieces. Row 6's text is 127 × 2 + 1 = 255
    // units, exactly the column limit.
    expectOraclesRead(table, {}, table.rows);
}

// The limit counts characters, not bytes: kArabicLetter plus 19 letters is 20 characters in 21
// UTF-8 bytes.
TEST_F(JetWriterOracleTest, PasswordsReadBack)
{
    const std::vector<std::string> passwords = {
        "password",
        "Sign" + kArabicWord + "0123456789ab", // 19 characters
        kArabicLetter + "abcdefghijklmnopqrs", // 20 characters
        "MixedCase!@#$%^&*()",
    };
    NewTable table = signTable();
    table.rows = {{std::int64_t{1}, std::int64_t{2}, std::string("t"), std::string("m")}};
    double date = 36000.25;
    // Each password is written with a different creation date (36000.25, 40321.75, ...), since the
    // date masks the password.
    for (const std::string& password : passwords) {
        SCOPED_TRACE(password);
        NewDatabaseOptions options;
        options.password = password;
        options.creationDate = date;
        date += 4321.5;
        expectOraclesRead(table, options, table.rows);
    }
}

// Month cycles 1 to 12 and Day is n. Text is empty when n is a multiple of 5, the memo is Null
// when n is a multiple of 7, and otherwise the memo repeats its sentence n % 9 times. For example,
// n = 9 gives an empty memo, not Null, and n = 14 gives Month 3 and a Null memo.
std::vector<NewValue> numberedSign(std::int64_t n)
{
    std::string text = n % 5 == 0 ? std::string() : "sign " + std::to_string(n) + " " + kArabicWord;
    NewValue memo = n % 7 == 0 ? NewValue{} : NewValue{repeated("Memo " + std::to_string(n) + ". ", n % 9)};
    return {n % 12 + 1, n, text, memo};
}

TEST_F(JetWriterOracleTest, ManyRowsUseTheIndirectUsageMap)
{
    NewTable table = signTable();
    for (std::int64_t n = 0; n < 100000; ++n) {
        table.rows.push_back(numberedSign(n));
        // Every 50th memo goes to a long-value page, so long values and data interleave in the file.
        if (n % 50 == 0) {
            // 40 to 239 letters are 80 to 478 UTF-16 bytes, all above the 64-byte inline limit.
            table.rows.back()[3] = repeated(kArabicLetter, 40 + n % 200);
        }
    }
    const std::vector<std::uint8_t> bytes = writeJet4Database(table, {});
    ASSERT_GT(bytes.size() / kJet4PageSize, 512u * 2);
    // The user table's usage map is the third row of page 1; type 1 is the indirect form.
    const std::size_t mapRow = bytes[kJet4PageSize + 14 + 4] | bytes[kJet4PageSize + 14 + 5] << 8;
    // The first byte of the map row is its type.
    EXPECT_EQ(bytes[kJet4PageSize + mapRow], 1);
    expectOraclesRead(table, {}, table.rows);
}

TEST_F(JetWriterOracleTest, PagesHoldAtMost255Rows)
{
    // 1000 rows of one column need at least four data pages at 255 rows each.
    NewTable table{"Numbers", {{"N", ColumnType::LongInteger}}, {}};
    for (std::int64_t n = 0; n < 1000; ++n) {
        table.rows.push_back({n * 1000});
    }
    expectOraclesRead(table, {}, table.rows);
}

TEST_F(JetWriterOracleTest, DeletedRowsAreSkippedAndMovedRowsStillRead)
{
    NewTable table = signTable();
    NewDatabaseOptions options;
    for (std::int64_t n = 0; n < 700; ++n) {
        table.rows.push_back(numberedSign(n));
        // Every third row is deleted. Other rows with n % 7 == 1 are moved (1, 8, 22, 29, ...), so
        // the two sets never share an index.
        if (n % 3 == 0) {
            options.deletedRows.insert(static_cast<std::size_t>(n));
        } else if (n % 7 == 1) {
            options.overflowRows.insert(static_cast<std::size_t>(n));
        }
    }
    // Row 1 is in overflowRows because 1 % 7 == 1 and 1 is not a multiple of 3.
    table.rows[1][3] = repeated(kArabicLetter, 3000); // a moved row whose memo is a chain
    // Readers that scan pages without following pointers meet moved rows where they were moved to:
    // after every other page.
    std::vector<std::vector<NewValue>> expected;
    for (std::size_t n = 0; n < table.rows.size(); ++n) {
        if (!options.deletedRows.contains(n) && !options.overflowRows.contains(n)) {
            expected.push_back(table.rows[n]);
        }
    }
    // std::set iterates in ascending index, so moved rows are expected in their original order.
    for (std::size_t n : options.overflowRows) {
        expected.push_back(table.rows[n]);
    }
    expectOraclesRead(table, options, expected);
}

// Access leaves a deleted row empty at the end of its page: offset 0x1000 with both flags, 0xD000. The
// next row ends there, so a Jet 4 row offset needs bit 12 (mask 0x1FFF, not 0x0FFF).
TEST_F(JetWriterOracleTest, ReadsPastARowDeletedAsAccessLeavesIt)
{
    // Three equal one-column rows fit on a single data page.
    NewTable table{
        "T", {{"N", ColumnType::LongInteger}}, {{std::int64_t{1}}, {std::int64_t{2}}, {std::int64_t{3}}}};
    std::vector<std::uint8_t> bytes = writeJet4Database(table, {});
    constexpr std::size_t kUserDefinition = 4 * kJet4PageSize;
    constexpr std::size_t kData = 5 * kJet4PageSize; // the one data page, after the fixed pages
    // The row offset table starts at byte 14 of the page, two bytes per row.
    auto offsetAt = [&](std::size_t row) { return kData + 14 + 2 * row; };
    auto put16 = [&](std::size_t at, std::size_t value) {
        bytes[at] = static_cast<std::uint8_t>(value);
        bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    ASSERT_EQ(bytes[kData], 0x01);
    // Byte 0 is the page type (1 for data) and byte 12 is the row count.
    ASSERT_EQ(bytes[kData + 12], 3);
    // Rows of equal length: row 0 vanishes, rows 1 and 2 move up by one row.
    const std::size_t length = kJet4PageSize - (bytes[offsetAt(0)] | bytes[offsetAt(0) + 1] << 8);
    // Copies rows 2 and 1, which lie at [end − 3L, end − L), to [end − 2L, end), so row 1 now ends
    // at the page end. The fill then zeroes the vacated [end − 3L, end − 2L).
    std::copy_backward(bytes.begin() + static_cast<std::ptrdiff_t>(kData + kJet4PageSize - 3 * length),
                       bytes.begin() + static_cast<std::ptrdiff_t>(kData + kJet4PageSize - length),
                       bytes.begin() + static_cast<std::ptrdiff_t>(kData + kJet4PageSize));
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(kData + kJet4PageSize - 3 * length), length, 0);
    // 0xD000 is offset 0x1000 with the deleted flags 0xC000: an empty row placed at the page end.
    put16(offsetAt(0), 0xD000);
    put16(offsetAt(1), kJet4PageSize - length);
    put16(offsetAt(2), kJet4PageSize - 2 * length);
    put16(kData + 2, bytes[kData + 2] + length); // free space
    bytes[kUserDefinition + 16] = 2;             // the stored row count

    // The project's reader opens the edited bytes with no password and must return rows 2 and 3
    // only.
    const Table read = Database::openBytes(bytes, "deleted.mdb", "").table("T");
    std::vector<Value> values;
    for (RowCursor rows = read.rows(); rows.next();) {
        values.push_back(rows.value(0));
    }
    EXPECT_EQ(values, (std::vector<Value>{std::int64_t{2}, std::int64_t{3}}));
    // Both external readers must skip the deleted row in the same way.
    expectOraclesReadFile(save(bytes), table, {}, {{std::int64_t{2}}, {std::int64_t{3}}});
}

// Every data page: row count within bounds, rows packed from the end without gaps, free space exact.
TEST(JetWriterTest, DataPagesAreExact)
{
    NewTable table = signTable();
    for (std::int64_t n = 0; n < 3000; ++n) {
        table.rows.push_back(numberedSign(n));
    }
    NewDatabaseOptions options;
    options.deletedRows = {3, 400};
    options.overflowRows = {5, 401};
    const std::vector<std::uint8_t> bytes = writeJet4Database(table, options);
    // The file must be a whole number of pages.
    ASSERT_EQ(bytes.size() % kJet4PageSize, 0u);
    auto u16 = [&](std::size_t at) { return static_cast<std::size_t>(bytes[at] | bytes[at + 1] << 8); };
    std::size_t dataPages = 0;
    // Page 0 is skipped, and only pages whose type byte is 0x01 are checked.
    for (std::size_t page = 1; page < bytes.size() / kJet4PageSize; ++page) {
        const std::size_t start = page * kJet4PageSize;
        if (bytes[start] != 0x01) {
            continue;
        }
        ++dataPages;
        const std::size_t rows = u16(start + 12);
        ASSERT_GE(rows, 1u);
        ASSERT_LE(rows, 255u);
        std::size_t previous = kJet4PageSize;
        for (std::size_t row = 0; row < rows; ++row) {
            // The mask drops the flag bits. Each offset must be strictly below the previous one,
            // starting from the page size, so rows lie packed downward from the page end in row
            // order.
            const std::size_t offset = u16(start + 14 + 2 * row) & 0x0FFF;
            ASSERT_LT(offset, previous) << "page " << page << " row " << row;
            previous = offset;
        }
        // Free space must equal the gap between the end of the offset table and the lowest row.
        // For example, 3 rows with the lowest at 4000 leave 4000 − 20 = 3980.
        EXPECT_EQ(u16(start + 2), previous - (14 + 2 * rows)) << "page " << page;
    }
    EXPECT_GT(dataPages, 10u);
}

// name labels the trace, spoil makes one fault in a valid table or options, and mentions must
// appear in the failure's description.
struct InvalidCase
{
    const char* name;
    void (*spoil)(NewTable&, NewDatabaseOptions&);
    const char* mentions;
};

const InvalidCase kInvalidCases[] = {
    {"text too long", [](NewTable& t, NewDatabaseOptions&) { t.rows[1][2] = repeated("x", 256); }, "\"4\""},
    {"text counts UTF-16 units",
     [](NewTable& t, NewDatabaseOptions&) {
         t.columns[2].textCharacters = 3;
         // Two characters but four UTF-16 units, more than the 3 allowed.
         t.rows[1][2] = kNonBmp + kNonBmp;
     },
     "Row 1"},
    {"number above 32 bits",
     [](NewTable& t, NewDatabaseOptions&) { t.rows[1][1] = std::int64_t{2147483648}; }, "\"Day\""},
    {"number below 32 bits",
     [](NewTable& t, NewDatabaseOptions&) { t.rows[0][0] = std::int64_t{-2147483649}; }, "Row 0"},
    {"text in a number column", [](NewTable& t, NewDatabaseOptions&) { t.rows[1][0] = std::string("1"); },
     "\"Month\""},
    {"number in a memo column", [](NewTable& t, NewDatabaseOptions&) { t.rows[1][3] = std::int64_t{1}; },
     "\"3\""},
    {"too few values", [](NewTable& t, NewDatabaseOptions&) { t.rows[1].pop_back(); }, "Row 1"},
    {"too many values", [](NewTable& t, NewDatabaseOptions&) { t.rows[0].push_back(std::int64_t{1}); },
     "Row 0"},
    {"U+FEFF followed by U+0100",
     [](NewTable& t, NewDatabaseOptions&) { t.rows[1][3] = kByteOrderMark + "\xc4\x80"; }, "\"3\""},
    {"password of 21 characters",
     [](NewTable&, NewDatabaseOptions& o) { o.password = repeated(kArabicLetter, 21); }, "20 characters"},
    {"table name of 65 characters", [](NewTable& t, NewDatabaseOptions&) { t.name = repeated("T", 65); },
     "table name"},
    {"empty column name", [](NewTable& t, NewDatabaseOptions&) { t.columns[1].name.clear(); }, "column name"},
    {"column name with a dot", [](NewTable& t, NewDatabaseOptions&) { t.columns[1].name = "a.b"; }, "a.b"},
    {"same column name twice", [](NewTable& t, NewDatabaseOptions&) { t.columns[1].name = "MONTH"; },
     "MONTH"},
    {"unsupported column type",
     [](NewTable& t, NewDatabaseOptions&) { t.columns[1].type = ColumnType::Double; }, "\"Day\""},
    {"text column of 256 characters",
     [](NewTable& t, NewDatabaseOptions&) { t.columns[2].textCharacters = 256; }, "\"4\""},
    {"deleted row out of range", [](NewTable&, NewDatabaseOptions& o) { o.deletedRows = {2}; }, "2"},
    {"row deleted and moved",
     [](NewTable&, NewDatabaseOptions& o) {
         // The same row in both sets must be rejected.
         o.deletedRows = {1};
         o.overflowRows = {1};
     },
     "Row 1"},
    {"row longer than a page",
     [](NewTable& t, NewDatabaseOptions&) {
         // Adds nine more full 255-character Text columns to every row.
         for (int i = 0; i < 9; ++i) {
             t.columns.push_back({"T" + std::to_string(i), ColumnType::Text, 255});
             for (auto& row : t.rows) {
                 row.push_back(repeated("y", 255));
             }
         }
     },
     "Row 0"},
};

// Each case starts from a fresh valid two-row table, so only its own spoil can cause the failure.
TEST(JetWriterTest, InvalidTablesFailNamingWhatIsWrong)
{
    for (const InvalidCase& invalid : kInvalidCases) {
        SCOPED_TRACE(invalid.name);
        NewTable table = signTable();
        table.rows = {{std::int64_t{1}, std::int64_t{1}, std::string("a"), std::string("b")},
                      {std::int64_t{2}, std::int64_t{2}, std::string("c"), std::monostate{}}};
        NewDatabaseOptions options;
        invalid.spoil(table, options);
        try {
            writeJet4Database(table, options);
            // Reached only when writeJet4Database returns instead of throwing.
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            // kGeneralFailure is the 0x80004005 status the writer declares for tables it cannot
            // make.
            EXPECT_EQ(failure.status(), status::kGeneralFailure);
            EXPECT_THAT(failure.description(), HasSubstr(invalid.mentions));
        }
    }
}

} // namespace
} // namespace platform::jet
