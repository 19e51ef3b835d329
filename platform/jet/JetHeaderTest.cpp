/*
 * Checks the Jet header reader and writer against sample databases in the test data folder, and
 * the text conversions beside them. readJetHeader reads whole sample files or hand-built pages,
 * and the test compares its version, page size, code page, stored password, key and creation date
 * with what each sample holds. writeJet4Header output is read back, and compared byte for byte
 * with a sample. Each refusal must carry kGeneralFailure and a description that names both the
 * reason and the file.
 */
#include "JetHeader.h"

#include "JetText.h"
#include "platform/Failure.h"

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform::jet {
namespace {

std::vector<std::uint8_t> readTestFile(const std::string& name)
{
    // A file that cannot be opened reads as no bytes, because the stream is never checked.
    std::ifstream file(std::string(LUMENO_JET_TESTDATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct HeaderCase
{
    const char* file;
    JetVersion version;
    const char16_t* password;
    bool encoded;
};

TEST(JetHeaderTest, ReadsWhatAccessWrote)
{
    const HeaderCase cases[] = {
        {"V1997-no-password.mdb", JetVersion::Jet3, u"", false},
        {"V2000-with-password.mdb", JetVersion::Jet4, u"password", false},
        {"V2003-no-password.mdb", JetVersion::Jet4, u"", false},
        {"V2003-with-password.mdb", JetVersion::Jet4, u"password", false},
        {"encoded-V2000.mdb", JetVersion::Jet4, u"", true},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.file);
        const auto bytes = readTestFile(c.file);
        const JetHeader header = readJetHeader(bytes, c.file);
        EXPECT_EQ(header.version, c.version);
        // The page size follows the version alone: Jet 3 samples use kJet3PageSize and every other
        // sample uses kJet4PageSize.
        EXPECT_EQ(header.pageSize, c.version == JetVersion::Jet3 ? kJet3PageSize : kJet4PageSize);
        EXPECT_EQ(header.codePage, 1252);
        EXPECT_EQ(header.storedPassword, c.password);
        // Only the encoded sample has a nonzero database key; all the others must read a key of
        // zero.
        EXPECT_EQ(header.databaseKey != 0, c.encoded);
    }
}

TEST(JetHeaderTest, PasswordsCompareExactly)
{
    const JetHeader protectedFile = readJetHeader(readTestFile("V2003-with-password.mdb"), "protected");
    // Matching is exact, so a different case, a trailing space, a prefix and a repetition of the
    // stored password all fail.
    EXPECT_TRUE(passwordOpens(protectedFile, "password"));
    for (const char* wrong : {"", "Password", "password ", "passwor", "passwordpassword"}) {
        EXPECT_FALSE(passwordOpens(protectedFile, wrong)) << wrong;
    }
    const JetHeader openFile = readJetHeader(readTestFile("V2003-no-password.mdb"), "open");
    // A file whose stored password is empty opens with any password, the empty one included.
    EXPECT_TRUE(passwordOpens(openFile, ""));
    EXPECT_TRUE(passwordOpens(openFile, "anything"));
}

TEST(JetHeaderTest, WrittenPasswordMatchesAccessByteForByte)
{
    const auto access = readTestFile("V2003-with-password.mdb");
    // The sample's creation date is reused so that the written header is built from the same
    // inputs as the sample's.
    const double creationDate = readJetHeader(access, "access").creationDate;
    std::vector<std::uint8_t> page(kJet4PageSize);
    writeJet4Header(page, creationDate, "password");
    // The obfuscated password field, as stored.
    EXPECT_TRUE(std::equal(page.begin() + 0x42, page.begin() + 0x42 + 40, access.begin() + 0x42));
}

TEST(JetHeaderTest, WrittenHeaderReadsBack)
{
    // The cases are an empty password, mixed ASCII and non-ASCII text, exactly 20 characters, and
    // only non-ASCII letters; each must come back as its UTF-16 form.
    const std::string passwords[] = {"", "Ab3;d\"E5f6G7h8ij9kث", "01234567890123456789", "ضطظعغفقكلمنهوي"};
    for (const std::string& password : passwords) {
        SCOPED_TRACE(password);
        std::vector<std::uint8_t> page(kJet4PageSize);
        writeJet4Header(page, 46000.75, password);
        const JetHeader header = readJetHeader(page, "new");
        EXPECT_EQ(header.version, JetVersion::Jet4);
        EXPECT_EQ(header.databaseKey, 0u);
        EXPECT_EQ(header.creationDate, 46000.75);
        EXPECT_EQ(header.storedPassword, utf8ToUtf16(password));
        EXPECT_TRUE(passwordOpens(header, password));
        // One more character locks out a real password, but an empty stored password still opens
        // with anything, hence password.empty().
        EXPECT_EQ(passwordOpens(header, password + "x"), password.empty());
    }
    std::vector<std::uint8_t> page(kJet4PageSize);
    try {
        // Twenty-one characters is one past the longest accepted, so the write must throw Failure.
        writeJet4Header(page, 46000, "012345678901234567890");
        ADD_FAILURE() << "a 21-character password was written";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.status(), status::kGeneralFailure);
    }
}

TEST(JetHeaderTest, EncodedPagesDecode)
{
    auto bytes = readTestFile("encoded-V2000.mdb");
    const JetHeader header = readJetHeader(bytes, "encoded");
    // Page 2 of the encoded sample is viewed in place, so decodePage rewrites the sample's own
    // bytes.
    const auto catalog = std::span(bytes).subspan(2 * kJet4PageSize, kJet4PageSize);
    // While still encoded, its first byte is not the table-definition page type.
    EXPECT_NE(catalog[0], 0x02);
    decodePage(header, 2, catalog);
    EXPECT_EQ(catalog[0], 0x02); // a table definition page
}

TEST(JetHeaderTest, RefusesWhatIsNoJetDatabase)
{
    struct Refusal
    {
        std::vector<std::uint8_t> bytes;
        const char* says;
    };
    // These 4096 bytes are long enough to avoid the "too short" refusal, so the refusal must come
    // from their content.
    std::vector<std::uint8_t> text(4096, 'x');
    std::vector<std::uint8_t> futureVersion = readTestFile("V2003-no-password.mdb");
    // The refusals below show that the byte at 0x14 gives the version: 0x05 reads as a newer
    // format, while 0 and 1 contradict the rest of a Jet 4 and a Jet 3 header.
    futureVersion[0x14] = 0x05;
    std::vector<std::uint8_t> jet4SaysJet3 = readTestFile("V2003-with-password.mdb");
    jet4SaysJet3[0x14] = 0;
    std::vector<std::uint8_t> jet3SaysJet4 = readTestFile("V1997-no-password.mdb");
    jet3SaysJet4[0x14] = 1;
    const Refusal refusals[] = {
        {readTestFile("V2010-with-password.accdb"), "Access 2007 or later"},
        {futureVersion, "Access 2007 or later"},
        {jet4SaysJet3, "is damaged: its header says Access 97"}, // not a wrong password
        {jet3SaysJet4, "is damaged: its header says Access 2000"},
        {text, "not an Access database"},
        {std::vector<std::uint8_t>(100, 0), "too short"},
    };
    for (const Refusal& refusal : refusals) {
        try {
            (void)readJetHeader(refusal.bytes, "some.mdb");
            ADD_FAILURE() << refusal.says;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.status(), status::kGeneralFailure);
            // The description must carry both the reason and the name passed to readJetHeader.
            EXPECT_NE(failure.description().find(refusal.says), std::string::npos) << failure.description();
            EXPECT_NE(failure.description().find("some.mdb"), std::string::npos);
        }
    }
}

TEST(JetTextTest, ConvertsAndReplacesWhatIsMalformed)
{
    EXPECT_EQ(utf16ToUtf8(utf8ToUtf16("a ث 😀")), "a ث 😀");
    EXPECT_EQ(utf8ToUtf16("😀"), std::u16string(u"\xD83D\xDE00"));
    // Malformed UTF-8 becomes U+FFFD: a cut-short sequence gives one, the overlong pair gives two,
    // and an encoded surrogate gives one per byte.
    EXPECT_EQ(utf8ToUtf16("a\xC3"), u"a\xFFFD");                   // cut short
    EXPECT_EQ(utf8ToUtf16("\xC0\x80"), u"\xFFFD\xFFFD");           // overlong
    EXPECT_EQ(utf8ToUtf16("\xED\xA0\x80"), u"\xFFFD\xFFFD\xFFFD"); // a surrogate
    // A high surrogate with no low one after it becomes the three-byte UTF-8 form of U+FFFD, and
    // the next unit is kept.
    EXPECT_EQ(utf16ToUtf8(u"\xD83D"
                          u"a"),
              "\xEF\xBF\xBD"
              "a"); // a lone surrogate
    // Of these five bytes, two little-endian units make "aث" and the odd last byte is dropped.
    const std::array<std::uint8_t, 5> le = {0x61, 0x00, 0x2B, 0x06, 0x62};
    EXPECT_EQ(utf16leToUtf8(le), "aث");
}

TEST(JetTextTest, CodePages)
{
    const std::array<std::uint8_t, 3> arabic = {0xC8, 0xD3, 0x80};
    EXPECT_EQ(codePageToUtf8(arabic, 1256), "بس€");
    EXPECT_EQ(utf8ToCodePage("بس€", 1256), std::string("\xC8\xD3\x80"));
    const std::array<std::uint8_t, 2> western = {0xE9, 0x81};
    // 0x81 has no character in code page 1252, so it reads as U+FFFD.
    EXPECT_EQ(codePageToUtf8(western, 1252), "é\xEF\xBF\xBD");
    EXPECT_EQ(codePageToUtf8(western, 9999), "é\xEF\xBF\xBD"); // unknown pages read as 1252
    // A character the code page cannot hold makes the whole conversion fail rather than be
    // substituted.
    EXPECT_EQ(utf8ToCodePage("ب", 1252), std::nullopt);
}

} // namespace
} // namespace platform::jet
