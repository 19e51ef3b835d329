// The reader against files Access made: values as mdbtools' mdb-export reads them, passwords, and damage
// made by hand in a fixture's bytes.

#include "JetDatabase.h"

#include "JetWriter.h"
#include "platform/Failure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace platform::jet {
namespace {

using ::testing::HasSubstr;

// Folder of the fixture files; every path below is built from this prefix and a file name.
const std::string kTestData = LUMENO_JET_TESTDATA;

std::vector<std::uint8_t> fixtureBytes(const std::string& name)
{
    std::ifstream in(kTestData + "/" + name, std::ios::binary);
    // Reads the whole file as raw bytes; a fixture that cannot be opened leaves the stream failed,
    // so the result is an empty vector rather than an exception.
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs a command and returns what it printed; nothing when it could not run or failed.
std::optional<std::string> commandOutput(const std::string& command)
{
    // The appended redirection discards the command's error output, so only standard output is
    // collected; the command runs through the shell, which is why the quoted paths below matter.
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, got);
    }
    // Output is kept only when the exit status is zero, so a command that printed something and
    // then failed still yields nothing.
    return pclose(pipe) == 0 ? std::optional(output) : std::nullopt;
}

bool haveMdbTools()
{
    // The shell's own lookup decides whether the export tool exists; tests that compare against it
    // skip or narrow their checks when this is false.
    return commandOutput("command -v mdb-export").has_value();
}

// mdb-export's CSV: fields separated by commas, texts in double quotes (doubled inside), rows by newlines
// outside quotes.
std::vector<std::vector<std::string>> parseCsv(const std::string& text)
{
    // A row is emitted only when a newline is met outside quotes, so text without a final newline
    // contributes none of its last row.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one literal quote: the text "a""b",c
            // followed by a newline gives the row {a"b, c}.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            // Moving the field out and clearing it leaves the same string object ready for the
            // next field.
            row.push_back(std::move(field));
            field.clear();
        } else if (c == '\n') {
            // A newline also ends the last field of the row before the row itself is stored.
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
        } else {
            field += c;
        }
    }
    return rows;
}

// mdbtools shows characters outside the BMP as "??".
std::string asMdbToolsShows(const std::string& utf8)
{
    std::string shown;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xF8) == 0xF0) {
            shown += "??";
            // Skips the three continuation bytes; the loop's own increment then moves past the
            // lead byte.
            i += 3;
        } else {
            shown += utf8[i];
        }
    }
    return shown;
}

// The value as mdb-export prints it, for the types it prints plainly; nothing for the others.
std::optional<std::string> asExported(const Value& value, ColumnType type)
{
    // Only text, memo and the three integer types are compared; every other type returns nothing,
    // and the caller skips that cell.
    switch (type) {
    case ColumnType::Text:
    case ColumnType::Memo:
        if (const auto* text = std::get_if<std::string>(&value)) {
            return asMdbToolsShows(*text);
        }
        return std::string(); // Null and empty text look alike
    case ColumnType::Byte:
    case ColumnType::Integer:
    case ColumnType::LongInteger:
        // Integers compare through their decimal form, so a negative value appears as "-5",
        // exactly as the export prints it.
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            return std::to_string(*number);
        }
        return std::string();
    default:
        return std::nullopt;
    }
}

struct Fixture
{
    const char* file;
    const char* password;
};

// Each fixture pairs a file in the test data folder with the password it opens with; an empty
// password means the file is unprotected.
const Fixture kDatabaseFixtures[] = {
    {"V1997-no-password.mdb", ""},
    {"V2000-with-password.mdb", "password"},
    {"V2003-no-password.mdb", ""},
    {"V2003-with-password.mdb", "password"},
    {"arabic-rows-V2003.mdb", "password"},
    {"encoded-V2000.mdb", ""},
    {"memo-V2003.mdb", ""},
    {"types-V2003.mdb", ""},
};

class EveryFixture : public ::testing::TestWithParam<Fixture>
{};

TEST_P(EveryFixture, ReadsEveryTableAsMdbExportDoes)
{
    // The comparison needs the external export tool, so without it the whole parameterized test is
    // skipped rather than failed.
    if (!haveMdbTools()) {
        GTEST_SKIP() << "mdbtools is not installed";
    }
    const std::string path = kTestData + "/" + GetParam().file;
    const Database database = Database::openFile(path, GetParam().password);

    // The table list is first checked against the tool's one-per-line listing, in the same order.
    std::vector<std::string> tables = database.tableNames();
    std::vector<std::string> listed;
    std::istringstream listing(commandOutput("mdb-tables -1 '" + path + "'").value_or(""));
    for (std::string line; std::getline(listing, line);) {
        listed.push_back(line);
    }
    EXPECT_EQ(tables, listed);
    // Pushed only after that comparison, so the system catalog is exported and read without being
    // expected among the listed names.
    tables.push_back("MSysObjects"); // many types, long values, a multi-column catalog

    for (const std::string& name : tables) {
        SCOPED_TRACE(name);
        const auto exported =
            parseCsv(commandOutput("mdb-export -q '\"' -d ',' '" + path + "' '" + name + "'").value_or(""));
        // The export always holds at least its header line, so an empty result means the tool
        // failed for this table.
        ASSERT_FALSE(exported.empty());
        const Table table = database.table(name);
        std::vector<std::string> columnNames;
        for (const Column& column : table.columns()) {
            columnNames.push_back(column.name);
        }
        // The first exported line is the header, compared against the reader's column names in
        // column order.
        EXPECT_EQ(columnNames, exported[0]);

        // Starts at 1 because exported[0] is the header; after the loop it equals exported.size()
        // exactly when both sides read the same number of rows.
        std::size_t rowNumber = 1;
        for (RowCursor rows = table.rows(); rows.next(); ++rowNumber) {
            ASSERT_LT(rowNumber, exported.size()) << "more rows than mdb-export reads";
            const auto& expected = exported[rowNumber];
            ASSERT_EQ(expected.size(), table.columns().size());
            for (std::size_t i = 0; i < expected.size(); ++i) {
                // Cells whose type the helper does not render return nothing and are left
                // unchecked, so dates, currency and floating values are compared only in the typed
                // tests below.
                const auto shown = asExported(rows.value(i), table.columns()[i].type);
                if (shown) {
                    EXPECT_EQ(*shown, expected[i]) << "row " << rowNumber << ", column " << columnNames[i];
                }
            }
        }
        EXPECT_EQ(rowNumber, exported.size()) << "fewer rows than mdb-export reads";
    }
}

INSTANTIATE_TEST_SUITE_P(AccessFiles, EveryFixture, ::testing::ValuesIn(kDatabaseFixtures),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores:
                             // "V1997-no-password.mdb" becomes "V1997_no_password".
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(JetDatabase, ReadsEveryTypeInJet3AndJet4)
{
    // One Jet 3 and one Jet 4 file with the same Table1 contents, so the same expected rows check
    // both decoders.
    for (const char* file : {"V1997-no-password.mdb", "types-V2003.mdb"}) {
        SCOPED_TRACE(file);
        const Table table = Database::openFile(kTestData + "/" + file, "").table("Table1");
        std::vector<std::vector<Value>> rows;
        for (RowCursor cursor = table.rows(); cursor.next();) {
            rows.emplace_back();
            for (std::size_t i = 0; i < table.columns().size(); ++i) {
                rows.back().push_back(cursor.value(i));
            }
        }
        const std::vector<Value> full = {std::string("abcdefg"), std::string("hijklmnop"), std::int64_t{2},
                                         std::int64_t{222},      std::int64_t{333333333},  444.555,
                                         DateTime{27293},        Currency{35000},          true};
        const std::vector<Value> zeros = {std::string("a"), std::string("b"), std::int64_t{0},
                                          std::int64_t{0},  std::int64_t{0},  0.0,
                                          DateTime{29932},  Currency{0},      false};
        // The rows are compared without regard to order, so the test does not depend on the order
        // the data pages give.
        EXPECT_THAT(rows, ::testing::UnorderedElementsAre(full, zeros));
    }
}

TEST(JetDatabase, ReadsAnUnsupportedColumnAsUnsupportedAndTheRestOfItsRow)
{
    // Column 1 of this table has a type the reader does not decode; the test checks that the rest
    // of the row still reads.
    const Table table = Database::openFile(kTestData + "/memo-V2003.mdb", "").table("test");
    ASSERT_FALSE(table.columns()[1].supported()); // Numeric
    RowCursor rows = table.rows();
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0), Value(std::string("some data")));
    // An undecoded column yields the Unsupported alternative instead of failing the whole row.
    EXPECT_EQ(rows.value(1), Value(Unsupported{}));
    EXPECT_FALSE(rows.next());
}

TEST(JetDatabase, FindsTablesAndColumnsWithoutRegardToCase)
{
    const Database database = Database::openFile(kTestData + "/arabic-rows-V2003.mdb", "password");
    // Looked up in capitals; the returned table keeps the name as stored in the catalog.
    const Table table = database.table("TABLE1");
    EXPECT_EQ(table.name(), "Table1");
    EXPECT_EQ(table.findColumn("data"), std::optional<std::size_t>(1));
    EXPECT_EQ(table.findColumn("Missing"), std::nullopt);
    // The stored count comes from the table definition, not from walking the rows.
    EXPECT_EQ(table.storedRowCount(), 3u);
    EXPECT_EQ(database.table("msysobjects").name(), "MSysObjects");
    try {
        // A missing table raises a Failure whose status is kNoSuchTable and whose description
        // names the requested table.
        database.table("Table9");
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.status(), status::kNoSuchTable);
        EXPECT_THAT(failure.description(), HasSubstr("Table9"));
    }
}

TEST(JetDatabase, ReadsNoValueBeforeTheFirstRow)
{
    const Table table = Database::openFile(kTestData + "/V2003-no-password.mdb", "").table("Table1");
    const RowCursor rows = table.rows();
    // value() is called before any next(); the cursor has no current row, so the Failure carries
    // kNoCurrentRecord.
    try {
        (void)rows.value(0);
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.status(), status::kNoCurrentRecord);
    }
}

// -- opening: passwords and files that are no Jet database

struct OpenCase
{
    const char* name;
    const char* file;
    const char* password;
    // A nonzero status is the Failure status that opening must raise.
    std::uint32_t status; // 0: opens
    // Checked as a substring of the Failure description; empty for the cases that open.
    const char* saying;   // part of the description
};

// Passwords are checked case-sensitively, while a password given for an unprotected file, Jet 3 or
// Jet 4, is ignored and the file opens.
const OpenCase kOpenCases[] = {
    {"RightPassword", "V2003-with-password.mdb", "password", 0, ""},
    {"RightPasswordJet4Access2000", "V2000-with-password.mdb", "password", 0, ""},
    {"WrongPassword", "V2003-with-password.mdb", "wrong", status::kAuthenticationFailed, "password"},
    {"MissingPassword", "V2003-with-password.mdb", "", status::kAuthenticationFailed, "password"},
    {"PasswordInOtherCase", "V2003-with-password.mdb", "PASSWORD", status::kAuthenticationFailed, "password"},
    {"PasswordForAnUnprotectedFile", "V2003-no-password.mdb", "password", 0, ""},
    {"PasswordForAnUnprotectedJet3File", "V1997-no-password.mdb", "password", 0, ""},
    {"Access2007OrLater", "V2010-with-password.accdb", "password", status::kGeneralFailure, "2007"},
    {"NoDatabase", "README.md", "", status::kGeneralFailure, "README.md"},
    {"MissingFile", "missing.mdb", "", status::kGeneralFailure, "missing.mdb"},
    {"Folder", "", "", status::kGeneralFailure, "testdata"},
};

class Opening : public ::testing::TestWithParam<OpenCase>
{};

TEST_P(Opening, ChecksThePasswordAndTheFile)
{
    const OpenCase& open = GetParam();
    // Either branch checks the case: opening must match a zero status, and a Failure must match
    // both the status and part of its description.
    try {
        const Database database = Database::openFile(kTestData + "/" + open.file, open.password);
        EXPECT_EQ(open.status, 0u) << "opened";
        // A file that opens must also list at least one table.
        EXPECT_FALSE(database.tableNames().empty());
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.status(), open.status) << failure.description();
        EXPECT_THAT(failure.description(), HasSubstr(open.saying));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Opening, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// -- damage made by hand in a Jet 4 fixture

constexpr std::size_t kPageSize = 4096;

// Reads four bytes at a byte offset of the whole file, not of a page.
std::uint32_t u32At(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4); // the test machines are little-endian like the format
    return value;
}

void putU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value)
{
    std::memcpy(bytes.data() + at, &value, 2);
}

void putU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// Where Table1's rows of V2003-no-password.mdb lie: its one data page holds the compressed text "Three".
std::size_t table1DataPage(const std::vector<std::uint8_t>& bytes)
{
    const std::vector<std::uint8_t> marker = {0xFF, 0xFE, 'T', 'h', 'r', 'e', 'e'};
    const auto found = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    // Divides the marker's byte offset by the page size to get the page index; when the marker is
    // absent, found is end() and the result is bytes.size() / kPageSize, one past the last page,
    // which the test asserts against.
    return static_cast<std::size_t>(found - bytes.begin()) / kPageSize;
}

// Jet 4 offsets used below.
constexpr std::size_t kDataPageOwner = 4;
// Offset on a data page of its two-byte row count.
constexpr std::size_t kDataRowCount = 12;
// Offset on a data page where the two-byte row offsets begin, one entry per row.
constexpr std::size_t kDataRowOffsets = 14;
// Offset on a table definition page of the page that continues the definition.
constexpr std::size_t kTdefNextPage = 4;
// Offset in the table definition of the row pointer to the usage map of its data pages.
constexpr std::size_t kTdefUsedPages = 55;

struct DamageCase
{
    const char* name;
    std::function<void(std::vector<std::uint8_t>&, std::size_t dataPage)> damage;
    const char* reason;
};

// Each case damages a fresh copy of the Jet 4 fixture through the page holding Table1's rows, and
// names the phrase the Failure description must contain.
const DamageCase kDamageCases[] = {
    {"UsageMapPagePastTheEnd",
     [](auto& bytes, std::size_t page) {
         // The data page's owner field gives the page of the table definition that owns it.
         const std::size_t tdef = u32At(bytes, page * kPageSize + kDataPageOwner);
         // Row pointers are page << 8 | row, so 0x7FFFFF00 is row 0 of page 0x7FFFFF, about 32 GiB
         // into the file at 4096 bytes a page, far past the fixture's end.
         putU32(bytes, tdef * kPageSize + kTdefUsedPages, 0x7FFFFF00);
     },
     "past the end of the file"},
    {"TableDefinitionContinuingIntoItself",
     [](auto& bytes, std::size_t page) {
         const std::size_t tdef = u32At(bytes, page * kPageSize + kDataPageOwner);
         // Setting the continuation page to the definition's own page makes following the chain
         // return to where it began.
         putU32(bytes, tdef * kPageSize + kTdefNextPage, static_cast<std::uint32_t>(tdef));
     },
     "loop"},
    {"RowStartingPastItsPage",
     [](auto& bytes, std::size_t page) { putU16(bytes, page * kPageSize + kDataRowOffsets, 0x1FFF); },
     "outside its page"},
    {"MoreRowsThanThePageHolds",
     [](auto& bytes, std::size_t page) { putU16(bytes, page * kPageSize + kDataRowCount, 0x7FFF); },
     "more rows"},
    {"TextLongerThanItsRow",
     [](auto& bytes, std::size_t page) {
         // Row 0 ends the page: null mask (1 byte), variable column count, then the first text's start.
         putU16(bytes, (page + 1) * kPageSize - 1 - 2 - 2, 0x0FFF);
     },
     "passes its row"},
    {"OverflowRowPointingToItself",
     [](auto& bytes, std::size_t page) {
         const std::size_t offsetAt = page * kPageSize + kDataRowOffsets;
         // Reads the little-endian offset of row 0; its upper bits are flags, and the low 13 bits
         // are the row's position in the page.
         const std::uint16_t offset = static_cast<std::uint16_t>(bytes[offsetAt] | bytes[offsetAt + 1] << 8);
         // Bit 0x4000 marks row 0 as an overflow row, whose first four bytes are then read as a
         // pointer to where the row really lies.
         putU16(bytes, offsetAt, offset | 0x4000);
         // Writes page << 8 | 0 into row 0, a pointer to row 0 of the same page, that is to the
         // overflow row itself.
         putU32(bytes, page * kPageSize + (offset & 0x1FFF), static_cast<std::uint32_t>(page << 8));
     },
     "overflow row"},
    {"TruncatedBeforeTheTable", [](auto& bytes, std::size_t page) { bytes.resize(page * kPageSize); },
     "past the end of the file"},
    {"TruncatedInsideTheCatalog", [](auto& bytes, std::size_t) { bytes.resize(2 * kPageSize + 100); },
     "past the end of the file"},
};

// The fixture for the damaged-file cases; each parameter is one DamageCase.
class Damaged : public ::testing::TestWithParam<DamageCase>
{};

// Reads every value of every table.
void readEverything(const Database& database)
{
    // Every table is opened and every cell decoded, so damage anywhere, in the catalog, a
    // definition, a page or a value, surfaces as a Failure.
    for (const std::string& name : database.tableNames()) {
        const Table table = database.table(name);
        for (RowCursor rows = table.rows(); rows.next();) {
            for (std::size_t i = 0; i < table.columns().size(); ++i) {
                (void)rows.value(i);
            }
        }
    }
}

// The folder named by LUMENO_JET_HOSTILE_FILES keeps the damaged and hostile files these tests make, so
// that scripts/bench-hostile-jet.sh can time the programs on them; empty when unset.
std::string hostileFilesFolder()
{
    // An unset variable yields an empty string, which disables keeping the files.
    const char* folder = std::getenv("LUMENO_JET_HOSTILE_FILES");
    return folder == nullptr ? std::string() : folder;
}

// Keeps the bytes a test reads under the test's name, numbered when a test reads several.
void keepForBenchmark(const std::vector<std::uint8_t>& bytes)
{
    const std::string folder = hostileFilesFolder();
    if (folder.empty()) {
        return;
    }
    // Static, so the count per test name lasts for the whole run: a test's first file gets no
    // suffix, its second gets "-1", its third "-2".
    static std::map<std::string, int> taken;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Parameterized names contain '/', which would be read as a folder: "Bytes/Damaged" becomes
    // "Bytes-Damaged".
    std::replace(name.begin(), name.end(), '/', '-');
    const int number = taken[name]++;
    std::ofstream(folder + "/" + name + (number == 0 ? "" : "-" + std::to_string(number)) + ".mdb",
                  std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Takes the bytes by value so callers can move them in; they are written to the kept folder before
// openBytes takes ownership.
void readEverything(std::vector<std::uint8_t> bytes)
{
    keepForBenchmark(bytes);
    // "damaged.mdb" is only the name used in Failure descriptions; the expected message in the
    // test below begins with it.
    readEverything(Database::openBytes(std::move(bytes), "damaged.mdb", ""));
}

TEST_P(Damaged, FailsNamingTheDamage)
{
    std::vector<std::uint8_t> bytes = fixtureBytes("V2003-no-password.mdb");
    const std::size_t dataPage = table1DataPage(bytes);
    // Fails the case at once if the marker was missing, instead of damaging offsets computed from
    // a page one past the end.
    ASSERT_LT(dataPage, bytes.size() / kPageSize);
    GetParam().damage(bytes, dataPage);
    try {
        readEverything(std::move(bytes));
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.status(), status::kGeneralFailure);
        // Every damage case must use the damaged-file wording and carry the case's own phrase.
        EXPECT_THAT(failure.description(), HasSubstr("The database file \"damaged.mdb\" is damaged: "));
        EXPECT_THAT(failure.description(), HasSubstr(GetParam().reason));
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, Damaged, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JetDatabase, ReadsTheUndamagedFixtureUsedForDamage)
{
    // Shows that the untouched fixture reads, so each Damaged failure comes from its patch alone.
    EXPECT_NO_THROW(readEverything(fixtureBytes("V2003-no-password.mdb")));
}

// -- files the writer makes: the layouts Access leaves after edits, and long memos

std::string repeated(const std::string& piece, std::size_t times)
{
    // Concatenates piece times times; a count of zero gives an empty string.
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

const std::string kArabicMemo = repeated("\u0645", 3000);  // needs a chain of long-value pages
const std::string kLatinMemo = repeated("abcdefghij", 50); // one long-value page
const std::string kNonBmp = "\U0001F600 sign";

// The rows cover nulls in every column kind, the smallest and largest 32-bit integers, an empty
// text beside a null memo, Arabic text and a character outside the BMP.
NewTable signTable()
{
    NewTable table;
    table.name = "FLASHSIGN";
    table.columns = {{"Month", ColumnType::LongInteger},
                     {"Day", ColumnType::LongInteger},
                     {"4", ColumnType::Text, 255},
                     {"3", ColumnType::Memo}};
    // Rows are indexed by position; the layouts below delete or move rows by these indices (row 1
    // is the one marked "deleted").
    table.rows = {
        {std::int64_t{1}, std::int64_t{1}, std::string("first"), std::string("short memo")},
        {std::int64_t{1}, std::int64_t{2}, std::string("deleted"), std::string("gone")},
        {std::int64_t{1}, std::int64_t{3}, std::string("moved"), kLatinMemo},
        {std::int64_t{12}, std::int64_t{31}, std::string("\u0639\u0631\u0628\u064A"), kArabicMemo},
        {std::monostate{}, std::int64_t{-2147483647 - 1}, std::string(), std::monostate{}},
        {std::int64_t{2147483647}, std::monostate{}, kNonBmp, std::string()},
    };
    return table;
}

// Reads every cell of every row in the cursor's order into a vector per row.
std::vector<std::vector<Value>> allRows(const Table& table)
{
    std::vector<std::vector<Value>> rows;
    for (RowCursor cursor = table.rows(); cursor.next();) {
        rows.emplace_back();
        for (std::size_t i = 0; i < table.columns().size(); ++i) {
            rows.back().push_back(cursor.value(i));
        }
    }
    return rows;
}

std::vector<Value> asValues(const std::vector<NewValue>& row)
{
    std::vector<Value> values;
    values.reserve(row.size());
    for (const NewValue& value : row) {
        // Each alternative of the written value is turned into the matching alternative of the
        // read value, so written and read rows compare directly.
        values.push_back(std::visit([](const auto& v) { return Value(v); }, value));
    }
    return values;
}

TEST(WrittenFiles, ReadBackWhatWasWrittenSkippingDeletedRowsAndFollowingMovedOnes)
{
    const NewTable table = signTable();
    const struct
    {
        const char* name;
        std::set<std::size_t> deleted;
        std::set<std::size_t> moved;
    } layouts[] = {{"as written", {}, {}}, {"edited", {1}, {2, 3}}, {"all moved", {}, {0, 1, 2, 3, 4, 5}}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        NewDatabaseOptions options;
        // A password with a non-ASCII letter, given again unchanged when the bytes are opened.
        options.password = "s\u00E9same";
        options.creationDate = 45000.5;
        options.deletedRows = layout.deleted;
        options.overflowRows = layout.moved;
        const Database database =
            Database::openBytes(writeJet4Database(table, options), "signs.mdb", "s\u00E9same");
        EXPECT_EQ(database.tableNames(), std::vector<std::string>{"FLASHSIGN"});

        std::vector<std::vector<Value>> expected;
        for (std::size_t i = 0; i < table.rows.size(); ++i) {
            // Deleted rows are left out of the expected list, and the order stays as written.
            if (!layout.deleted.contains(i)) {
                expected.push_back(asValues(table.rows[i]));
            }
        }
        // Row by row, value by value: a whole 3,000-character memo is too long to print on failure.
        const auto rows = allRows(database.table("flashsign"));
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                EXPECT_TRUE(rows[r][c] == expected[r][c]) << "row " << r << ", column " << c;
            }
        }
    }
}

// Long-value rows of a written file: (offset of the row in the file, its pointer).
std::vector<std::pair<std::size_t, std::uint32_t>> longValueRows(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::pair<std::size_t, std::uint32_t>> rows;
    // Page 0 is skipped; pages are read whole, so a partial page at the end is ignored.
    for (std::size_t page = 1; page < bytes.size() / kPageSize; ++page) {
        const std::size_t start = page * kPageSize;
        // Kept only when the page's first byte is 0x01 and its owner field holds the four bytes
        // "LVAL", which marks pages of long values.
        if (bytes[start] != 0x01 || std::memcmp(&bytes[start + kDataPageOwner], "LVAL", 4) != 0) {
            continue;
        }
        const std::size_t count = bytes[start + kDataRowCount] | bytes[start + kDataRowCount + 1] << 8;
        for (std::size_t row = 0; row < count; ++row) {
            const std::size_t at = start + kDataRowOffsets + 2 * row;
            // The mask drops the flag bits and keeps the row's position in its page.
            const std::size_t offset = (bytes[at] | bytes[at + 1] << 8) & 0x1FFF;
            // The pointer is page << 8 | row: row 2 on page 7 gives 0x0702.
            rows.emplace_back(start + offset, static_cast<std::uint32_t>(page << 8 | row));
        }
    }
    return rows;
}

struct LongValueDamage
{
    const char* name;
    // Damages the first piece of the Arabic memo's chain.
    std::function<void(std::vector<std::uint8_t>&, std::size_t rowAt, std::uint32_t pointer)> damage;
    const char* reason;
};

// Each case overwrites the four bytes at the start of the chain's first piece, which hold the
// pointer to the next piece.
const LongValueDamage kLongValueDamage[] = {
    {"ChainPointingToItself",
     [](auto& bytes, std::size_t at, std::uint32_t self) { putU32(bytes, at, self); },
     "a long value's chain loops"},
    {"ChainEndingEarly", [](auto& bytes, std::size_t at, std::uint32_t) { putU32(bytes, at, 0); },
     "ends before its stated length"},
    {"ChainLeavingTheFile", [](auto& bytes, std::size_t at, std::uint32_t) { putU32(bytes, at, 0x00FFFF00); },
     "past the end of the file"},
    {"ChainPointingToARowThePageLacks",
     [](auto& bytes, std::size_t at, std::uint32_t self) { putU32(bytes, at, (self & ~0xFFu) | 0x80); },
     "does not have"},
    {"ChainPointingToATablePage",
     [](auto& bytes, std::size_t at, std::uint32_t) { putU32(bytes, at, 2u << 8); }, "holds none"},
};

class DamagedLongValue : public ::testing::TestWithParam<LongValueDamage>
{};

TEST_P(DamagedLongValue, FailsNamingTheDamage)
{
    NewTable table = signTable();
    // Only the row with the Arabic memo is kept, so the file has exactly one chain of long-value
    // pages.
    table.rows = {table.rows[3]};
    std::vector<std::uint8_t> bytes = writeJet4Database(table, {});
    const auto rows = longValueRows(bytes);
    // The chain's first piece is the one whose successor is another long-value row.
    const auto first =
        std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return u32At(bytes, row.first) != 0; });
    ASSERT_NE(first, rows.end());
    // Receives the piece's byte offset in the file and its own row pointer, so self-referencing
    // cases can point back at it.
    GetParam().damage(bytes, first->first, first->second);
    try {
        readEverything(std::move(bytes));
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.status(), status::kGeneralFailure);
        EXPECT_THAT(failure.description(), HasSubstr("is damaged: "));
        EXPECT_THAT(failure.description(), HasSubstr(GetParam().reason));
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, DamagedLongValue, ::testing::ValuesIn(kLongValueDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WrittenFiles, OverflowRowPointingToAnotherOverflowRowIsDamage)
{
    NewDatabaseOptions options;
    // Rows 0 and 1 are both written as overflow rows.
    options.overflowRows = {0, 1};
    std::vector<std::uint8_t> bytes = writeJet4Database(signTable(), options);
    // Point the first moved row's pointer at the second row's pointer.
    const std::vector<std::uint8_t> marker = {0xFF, 0xFE, 'f', 'i', 'r', 's', 't'};
    // The row "first" carries the 0xFF 0xFE marker in its moved contents; that page is excluded
    // from the search for pointer rows.
    const std::size_t movedPage =
        static_cast<std::size_t>(std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end()) -
                                 bytes.begin()) /
        kPageSize;
    bool redirected = false;
    for (std::size_t page = 1; page < bytes.size() / kPageSize && !redirected; ++page) {
        const std::size_t start = page * kPageSize;
        // Only data pages that are neither long-value pages nor the page of moved contents can
        // hold the pointer rows.
        if (bytes[start] != 0x01 || page == movedPage ||
            std::memcmp(&bytes[start + kDataPageOwner], "LVAL", 4) == 0) {
            continue;
        }
        const std::size_t count = bytes[start + kDataRowCount] | bytes[start + kDataRowCount + 1] << 8;
        // row + 1 < count ensures the redirected pointer names a row the page has.
        for (std::size_t row = 0; row + 1 < count && !redirected; ++row) {
            const std::size_t at = start + kDataRowOffsets + 2 * row;
            const std::size_t offset = bytes[at] | bytes[at + 1] << 8;
            // The first row flagged 0x4000 is an overflow row; its first four bytes are replaced
            // with a pointer to the next row of the same page.
            if ((offset & 0x4000) != 0) {
                putU32(bytes, start + (offset & 0x1FFF), static_cast<std::uint32_t>(page << 8 | (row + 1)));
                redirected = true;
            }
        }
    }
    // Fails at once if no flagged row was found, since the read below would then prove nothing.
    ASSERT_TRUE(redirected);
    try {
        readEverything(std::move(bytes));
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        // The reader must refuse to follow a pointer that leads to another pointer.
        EXPECT_THAT(failure.description(), HasSubstr("an overflow row points to another overflow row"));
    }
}

// -- hostile files: what a file claims must not set the cost of reading it, nor wrap a count

constexpr std::uint64_t kTebibyte = std::uint64_t{1} << 40;

// A row's bytes on a Jet 4 page of `bytes`: (start, end) in the file.
std::pair<std::size_t, std::size_t> rowBounds(const std::vector<std::uint8_t>& bytes, std::uint32_t pointer)
{
    // The high 24 bits of the pointer name the page, here turned into the page's byte offset in
    // the file.
    const std::size_t page = (pointer >> 8) * kPageSize;
    const std::size_t row = pointer & 0xFF;
    const auto offset = [&](std::size_t r) {
        // Masks off the flag bits of the offset entry.
        return (bytes[page + kDataRowOffsets + 2 * r] | bytes[page + kDataRowOffsets + 2 * r + 1] << 8) &
               0x1FFF;
    };
    // Rows fill a page from its end downward, so row 0 ends at the page end and any later row ends
    // where the row before it begins: for offsets 4000 and 3900, row 1 spans 3900 to 4000.
    return {page + offset(row), row == 0 ? page + kPageSize : page + offset(row - 1)};
}

// The data page of FLASHSIGN in a written file: the one holding the text "first" (UTF-16LE).
std::size_t signDataPage(const std::vector<std::uint8_t>& bytes)
{
    // The writer stores this text as plain UTF-16LE, unlike the 0xFF 0xFE marked text found in the
    // fixtures.
    const std::vector<std::uint8_t> marker = {'f', 0, 'i', 0, 'r', 0, 's', 0, 't', 0};
    return static_cast<std::size_t>(std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end()) -
                                    bytes.begin()) /
           kPageSize;
}

// Sets every byte of FLASHSIGN's inline usage map to `bits`.
void fillUsageMap(std::vector<std::uint8_t>& bytes, std::uint8_t bits)
{
    // The assertion returns only from this helper, so callers check for a fatal failure
    // afterwards.
    ASSERT_LT(signDataPage(bytes), bytes.size() / kPageSize);
    const std::size_t tdef = u32At(bytes, signDataPage(bytes) * kPageSize + kDataPageOwner);
    const auto [start, end] = rowBounds(bytes, u32At(bytes, tdef * kPageSize + kTdefUsedPages));
    // A first byte of 0 marks the map as held inside the row.
    ASSERT_EQ(bytes[start], 0) << "an inline map";
    // Skips the map's type byte and the four bytes that follow it, then fills every byte of the
    // bitmap; 0xFF marks every page from there on as used.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(start + 5),
              bytes.begin() + static_cast<std::ptrdiff_t>(end), bits);
}

// The map then names every page from its first data page on.
void markEveryPageUsed(std::vector<std::uint8_t>& bytes)
{
    fillUsageMap(bytes, 0xFF);
}

struct HostileCase
{
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> patch;
    // Apparent size after resize_file extends the file; the extension is a hole on file systems
    // that hold sparse files.
    std::uint64_t sparseSize; // the file's apparent size after a hole at its end; 0 leaves it
    const char* reason;       // nullptr: reads what was written
};

// Every case starts from a freshly written FLASHSIGN file; a patch, a sparse length, or both, make
// it hostile.
const HostileCase kHostileCases[] = {
    // ext4 holds files up to 16 TiB less a page.
    {"SixteenTebibytesOfHole", [](auto&) {}, 16 * kTebibyte - kPageSize, nullptr},
    {"UsageMapNamingEveryPageOfAHole", markEveryPageUsed, kTebibyte,
     "a usage map names a page that was never written"},
    {"UsageMapNamingPagesPastTheEnd", markEveryPageUsed, 0,
     "a usage map names a page past the end of the file"},
    {"ZeroedDataPage",
     [](auto& bytes) {
         const std::size_t page = signDataPage(bytes);
         std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(page * kPageSize), kPageSize, 0);
     },
     0, "a usage map names a page that was never written"},
    // Rows past 255 cannot be named by a row pointer; counted, they would read the first rows again.
    {"MoreRowsThanARowPointerNames",
     [](auto& bytes) {
         const std::size_t page = signDataPage(bytes) * kPageSize;
         const std::size_t count = bytes[page + kDataRowCount] | bytes[page + kDataRowCount + 1] << 8;
         const std::uint16_t last =
             static_cast<std::uint16_t>((bytes[page + kDataRowOffsets + 2 * (count - 1)] |
                                         bytes[page + kDataRowOffsets + 2 * count - 1] << 8) &
                                        0x1FFF);
         for (std::size_t row = count; row < 276; ++row) {
             // Each added entry repeats the last row's position with bit 0x8000 set, so entries up
             // to index 275 all lie on the page.
             putU16(bytes, page + kDataRowOffsets + 2 * row, 0x8000 | last);
         }
         // 276 rows, 20 more than the 256 row numbers that fit in a pointer's low byte.
         putU16(bytes, page + kDataRowCount, 276);
     },
     0, "a data page counts more rows than a page can hold"},
};

class HostileFile : public ::testing::TestWithParam<HostileCase>
{};

TEST_P(HostileFile, FailsClearlyOrReadsWhatWasWritten)
{
    const HostileCase& hostile = GetParam();
    std::vector<std::uint8_t> bytes = writeJet4Database(signTable(), {});
    hostile.patch(bytes);
    // A fatal assertion inside a patch helper only leaves that helper, so the test must stop here
    // itself.
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    const std::string kept = hostileFilesFolder();
    // Kept files go to the benchmark folder; otherwise to the test framework's temporary folder,
    // removed at the end.
    const std::string path =
        (kept.empty() ? ::testing::TempDir() : kept) + "/hostile-" + hostile.name + ".mdb";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (hostile.sparseSize != 0) {
        std::error_code error;
        // The error-code overload reports a file system that cannot grow the file instead of
        // throwing.
        std::filesystem::resize_file(path, hostile.sparseSize, error);
        if (error) {
            std::filesystem::remove(path);
            GTEST_SKIP() << "this file system holds no such sparse file: " << error.message();
        }
    }
    try {
        const Database database = Database::openFile(path, "");
        // A null reason means the file must read; the last row, with the largest integer and the
        // non-BMP text, must match what was written.
        if (hostile.reason == nullptr) {
            const auto rows = allRows(database.table("FLASHSIGN"));
            ASSERT_EQ(rows.size(), signTable().rows.size());
            EXPECT_TRUE(rows.back() == asValues(signTable().rows.back()));
        } else {
            readEverything(database);
            // ADD_FAILURE instead of FAIL, so the file is still removed below.
            ADD_FAILURE() << "no failure";
        }
    } catch (const Failure& failure) {
        // A Failure is acceptable only for a case that names a reason.
        EXPECT_NE(hostile.reason, nullptr) << failure.description();
        EXPECT_EQ(failure.status(), status::kGeneralFailure);
        EXPECT_THAT(failure.description(),
                    HasSubstr("is damaged: " + std::string(hostile.reason ? hostile.reason : "")));
    }
    if (kept.empty()) {
        std::filesystem::remove(path);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFile, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostileFiles, AScanReportsTheRowsItYieldedBesideTheStoredCount)
{
    // Reads every row, then reports the rows the cursor yielded beside the count stored in the
    // table definition.
    const auto counts = [](std::vector<std::uint8_t> bytes) {
        keepForBenchmark(bytes);
        const Table table = Database::openBytes(std::move(bytes), "counted.mdb", "").table("FLASHSIGN");
        RowCursor rows = table.rows();
        while (rows.next()) {
        }
        return std::pair{rows.rowsRead(), std::uint64_t{table.storedRowCount()}};
    };
    std::vector<std::uint8_t> bytes = writeJet4Database(signTable(), {});
    const std::uint64_t written = signTable().rows.size();
    EXPECT_EQ(counts(bytes), std::pair(written, written));
    // With every map byte zero no data page is named: the scan yields no rows, while the stored
    // count still says six.
    fillUsageMap(bytes, 0); // no data page named: the rows are lost, the count stays
    EXPECT_EQ(counts(bytes), std::pair(std::uint64_t{0}, written));
}

// Rows whose memos all name one long value would cost, read each time, the rows times its length.
TEST(HostileFiles, RowsSharingOneLongValueAreDamageOnceTheyPassTheFileLength)
{
    NewTable table = signTable();
    // Row 0 supplies the "first" text that marks the data page; row 3 supplies the memo long
    // enough to need a chain.
    table.rows = {table.rows[0], table.rows[3]}; // "first" marks the data page; the Arabic memo is chained
    for (std::int64_t day = 1; day <= 40; ++day) {
        table.rows.push_back({std::int64_t{2}, day, std::string("x"), std::string("m")});
    }
    std::vector<std::uint8_t> bytes = writeJet4Database(table, {});
    {
        const Database database = Database::openBytes(bytes, "shared.mdb", "");
        RowCursor rows = database.table("FLASHSIGN").rows();
        ASSERT_TRUE(rows.next() && rows.next());
        // The same row's value is read forty times without failing, so rereading a value does not
        // add to the table's running total.
        for (int again = 0; again < 40; ++again) { // one row's value read again is not counted again
            ASSERT_EQ(rows.value(3), Value(kArabicMemo));
        }
    }
    // The chain's header in its row, then every "m" memo's inline header replaced by it.
    const auto pageStart = bytes.begin() + static_cast<std::ptrdiff_t>(signDataPage(bytes) * kPageSize);
    const auto pageEnd = pageStart + kPageSize;
    // Stops 12 bytes before the page end so the header copied below lies wholly within the page.
    const auto chain = std::find_if(pageStart, pageEnd - 12, [&](const std::uint8_t& at) {
        const std::uint32_t stored = u32At(bytes, static_cast<std::size_t>(&at - bytes.data()));
        // 3000 Arabic characters take 6000 bytes in UTF-16.
        return stored == 6000 || stored == 6002; // the Arabic memo's length, in UTF-16 or marked
    });
    ASSERT_NE(chain, pageEnd - 12);
    // The chain's 12-byte header, copied over each short memo's inline header.
    const std::vector<std::uint8_t> header(chain, chain + 12);
    // The 14 bytes of a one-character memo stored inline: its header, then "m" in UTF-16.
    const std::vector<std::uint8_t> inlineM = {2, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 'm', 0};
    std::size_t shared = 0;
    for (auto at = pageStart; (at = std::search(at, pageEnd, inlineM.begin(), inlineM.end())) != pageEnd;) {
        // Overwrites only the first 12 of the 14 matched bytes and continues the search just past
        // them.
        at = std::copy(header.begin(), header.end(), at);
        ++shared;
    }
    // Exactly the forty added rows must now point at the one shared chain, 41 readers of 6000
    // bytes in all.
    ASSERT_EQ(shared, 40u);
    try {
        readEverything(std::move(bytes));
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_THAT(failure.description(),
                    HasSubstr("is damaged: the long values of a table add up to more than the file holds"));
    }
}

// -- Jet 3 rows past 256 bytes: one-byte offsets plus a jump table. No Access file at hand has such a
// row, so one is made in Table1 of the Jet 3 fixture, and mdb-export reads it too.

constexpr std::size_t kJet3PageSize = 2048;
// Offset on a Jet 3 data page of its row count, one byte here.
constexpr std::size_t kJet3RowCount = 8;
// Offset on a Jet 3 data page where the two-byte row offsets begin.
constexpr std::size_t kJet3RowOffsets = 10;

// Replaces the rows of Table1's data page with one row whose texts A and B have the given lengths.
std::vector<std::uint8_t> jet3FileWithLongRow(std::size_t aLength, std::size_t bLength)
{
    // The Jet 3 fixture's Table1 holds the text "abcdefg", used to find its data page.
    std::vector<std::uint8_t> bytes = fixtureBytes("V1997-no-password.mdb");
    const std::vector<std::uint8_t> marker = {'a', 'b', 'c', 'd', 'e', 'f', 'g'};
    const std::size_t at = static_cast<std::size_t>(
        std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end()) - bytes.begin());
    // Rounds the marker's offset down to its page: offset 5000 gives page start 4096.
    const std::size_t page = at / kJet3PageSize * kJet3PageSize;
    // The row holding "abcdefg" (short: no jump table): its fixed data ends where its first text starts.
    const std::size_t rowCount = bytes[page + kJet3RowCount];
    std::size_t rowStart = 0;
    std::size_t rowEnd = kJet3PageSize;
    // Rows lie from the page end downward, so the first row whose start is at or before the marker
    // holds it, and the start of the row before it is its end.
    for (std::size_t row = 0; row < rowCount; ++row) {
        const std::size_t start =
            (bytes[page + kJet3RowOffsets + 2 * row] | bytes[page + kJet3RowOffsets + 2 * row + 1] << 8) &
            0x1FFF;
        if (page + start <= at) {
            rowStart = start;
            break;
        }
        rowEnd = start;
    }
    // The row's first byte is its column count, and the null mask takes one bit per column: 9
    // columns give 2 bytes.
    const std::size_t columns = bytes[page + rowStart];
    const std::size_t maskSize = (columns + 7) / 8;
    // In a short row the byte before the variable column count, just ahead of the mask, is the
    // first text's offset, where the fixed part ends.
    const std::size_t firstText = bytes[page + rowEnd - maskSize - 2];
    std::vector<std::uint8_t> row(bytes.begin() + static_cast<std::ptrdiff_t>(page + rowStart),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(page + rowStart + firstText));
    const std::vector<std::uint8_t> mask(bytes.begin() +
                                             static_cast<std::ptrdiff_t>(page + rowEnd - maskSize),
                                         bytes.begin() + static_cast<std::ptrdiff_t>(page + rowEnd));

    // Text A starts right after the fixed part, B after A, and the third offset marks where B
    // ends.
    const std::size_t offsets[] = {row.size(), row.size() + aLength, row.size() + aLength + bLength};
    row.insert(row.end(), aLength, 'x');
    row.insert(row.end(), bLength, 'y');
    // Offsets are one byte each, so only their low byte is stored; the jump table supplies the
    // missing multiples of 256.
    row.push_back(static_cast<std::uint8_t>(offsets[2])); // eod
    row.push_back(static_cast<std::uint8_t>(offsets[1]));
    row.push_back(static_cast<std::uint8_t>(offsets[0]));
    const std::size_t jumps = (row.size() + 1 + maskSize) / 256; // the row's length, jumps included, less one
    // Entries are pushed from the highest jump down; each names the first offset at or above 256
    // times (jump + 1), or 0xFF when none is: offsets 30, 330 and 580 give entries 2 then 1.
    for (std::size_t jump = jumps; jump-- > 0;) {
        std::uint8_t first = 0xFF;
        // Scanning from the last offset down leaves the smallest qualifying index in first.
        for (std::size_t i = 3; i-- > 0;) {
            if (offsets[i] >= 256 * (jump + 1)) {
                first = static_cast<std::uint8_t>(i);
            }
        }
        row.push_back(first);
    }
    // Table1 has two variable columns, A and B.
    row.push_back(2); // variable columns
    // The original mask is kept, so the null state of every column stays as it was.
    row.insert(row.end(), mask.begin(), mask.end());

    // Clears the offset table and the whole row area, leaving no trace of the page's other rows.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(page + kJet3RowOffsets),
              bytes.begin() + static_cast<std::ptrdiff_t>(page + kJet3PageSize), 0);
    bytes[page + kJet3RowCount] = 1;
    // The single row sits at the page end; it must be shorter than the page less its header for
    // this offset to lie inside it.
    putU16(bytes, page + kJet3RowOffsets, static_cast<std::uint16_t>(kJet3PageSize - row.size()));
    std::copy(row.begin(), row.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(page + kJet3PageSize - row.size()));
    return bytes;
}

TEST(JetDatabase, ReadsJet3RowsLongerThan256BytesThroughTheirJumpTable)
{
    // Lengths on both sides of the 256-byte boundary, including a row needing two jumps and an
    // empty second text.
    const std::pair<std::size_t, std::size_t> textLengths[] = {{200, 100}, {250, 5}, {300, 250}, {240, 0}};
    for (const auto& [aLength, bLength] : textLengths) {
        SCOPED_TRACE(std::to_string(aLength) + " and " + std::to_string(bLength) + " characters");
        std::vector<std::uint8_t> bytes = jet3FileWithLongRow(aLength, bLength);
        const Table table = Database::openBytes(bytes, "long-rows.mdb", "").table("Table1");
        RowCursor rows = table.rows();
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.value(0), Value(std::string(aLength, 'x')));
        EXPECT_EQ(rows.value(1), Value(std::string(bLength, 'y')));
        // The fifth column, in the copied fixed part, must read as in the fixture, so the fixed
        // data stays in place.
        EXPECT_EQ(rows.value(4), Value(std::int64_t{333333333}));
        EXPECT_FALSE(rows.next());

        if (haveMdbTools()) {
            const std::string path = ::testing::TempDir() + "/long-rows.mdb";
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            const auto exported =
                parseCsv(commandOutput("mdb-export -q '\"' -d ',' '" + path + "' Table1").value_or(""));
            // A header line and exactly one row.
            ASSERT_EQ(exported.size(), 2u);
            EXPECT_EQ(exported[1][0], std::string(aLength, 'x'));
            EXPECT_EQ(exported[1][1], std::string(bLength, 'y'));
        }
    }
}

} // namespace
} // namespace platform::jet
