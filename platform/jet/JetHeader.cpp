#include "JetHeader.h"

#include "JetFormat.h"
#include "JetText.h"
#include "Rc4.h"
#include "platform/Failure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform::jet {
namespace {

// Page 0 layout. The region from kObfuscatedRegion is RC4-obfuscated with a key every file shares.
constexpr std::size_t kMagic = 0x00;      // 00 01 00 00
constexpr std::size_t kFormatName = 0x04; // "Standard Jet DB\0" or "Standard ACE DB\0"
constexpr std::size_t kVersion = 0x14;    // 0 Jet 3, 1 Jet 4, 2 and later: Access 2007+
constexpr std::size_t kObfuscatedRegion = 0x18;
constexpr std::size_t kJet3RegionLength = 126;
constexpr std::size_t kJet4RegionLength = 128;
constexpr std::size_t kCodePage = 0x3C;         // uint16
constexpr std::size_t kDatabaseKey = 0x3E;      // uint32
constexpr std::size_t kPassword = 0x42;         // 20 bytes (Jet 3) or 20 UTF-16 units (Jet 4)
constexpr std::size_t kJet4SortOrder = 0x6E;    // uint32
constexpr std::size_t kJet4CreationDate = 0x72; // double
constexpr std::array<std::uint8_t, 4> kRegionKey = {0xC7, 0xDA, 0x39, 0x6B};
constexpr std::array<std::uint8_t, 4> kMagicBytes = {0x00, 0x01, 0x00, 0x00};
// The explicit length of 16 keeps the trailing NUL in the view; built from the literal alone, the
// view would stop at that NUL and compare one byte short.
constexpr std::string_view kJetFormatName{"Standard Jet DB\0", 16};
constexpr std::string_view kAceFormatName{"Standard ACE DB\0", 16};
// Leading bytes of the obfuscated region as Access writes them in every Jet 4 file.
constexpr std::array<std::uint8_t, 24> kJet4RegionStart = {0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00,
                                                           0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
                                                           0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00};
constexpr std::uint16_t kWesternCodePage = 1252;
constexpr std::uint32_t kGeneralSortOrder = 0x0409;

// Little-endian, as Jet stores integers: bytes E4 04 give 0x04E4, which is 1252. There is no
// bounds check; callers read only offsets inside bytes whose size they have checked.
std::uint16_t readUint16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t readUint32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void writeUint32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Jet 4 masks the stored password with the whole days of the creation date.
std::array<std::uint8_t, 4> passwordMask(double creationDate)
{
    // Days stay 0 for a NaN, infinite or out-of-range date, so the cast below never sees a value
    // outside int32. The cast truncates toward zero: 45291.25 gives 45291.
    std::int32_t days = 0;
    if (std::isfinite(creationDate) && creationDate > std::numeric_limits<std::int32_t>::min() &&
        creationDate < std::numeric_limits<std::int32_t>::max()) {
        days = static_cast<std::int32_t>(creationDate);
    }
    std::array<std::uint8_t, 4> mask{};
    for (std::size_t i = 0; i < 4; ++i) {
        mask[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(days) >> (8 * i));
    }
    return mask;
}

Failure notJet(const std::string& fileName, const std::string& what)
{
    return Failure(status::kGeneralFailure, "The file \"" + fileName + "\" " + what);
}

// Whether the version fits the layout: from 4 KiB on, a Jet 3 file's page 1 begins half-way through the
// first 4 KiB, with its page type, where a Jet 4 file's page 0 goes on with zeros.
bool versionFitsLayout(std::span<const std::uint8_t> page0, std::uint32_t version)
{
    if (page0.size() < kJet4PageSize) {
        return true;
    }
    const auto half = page0.subspan(kJet3PageSize);
    const std::uint8_t type = half[detail::kPageType];
    const bool pageStarts = type >= detail::kDataPage && type <= detail::kUsageBitmapPage &&
                            half[detail::kPageTypeMarker] == detail::kPageTypeMarkerValue;
    return pageStarts == (version == 0);
}

} // namespace

// The checks run from the broadest to the most specific, so the message says what the file is: too
// short, an ACE file, not Jet at all, a later or unknown version, or a Jet file whose pages
// contradict its version.
JetHeader readJetHeader(std::span<const std::uint8_t> page0, const std::string& fileName)
{
    if (page0.size() < kJet3PageSize) {
        throw notJet(fileName, "is too short to be an Access database.");
    }
    const std::string_view formatName(reinterpret_cast<const char*>(page0.data() + kFormatName), 16);
    const bool magic = std::equal(kMagicBytes.begin(), kMagicBytes.end(), page0.begin() + kMagic);
    if (magic && formatName == kAceFormatName) {
        throw notJet(fileName,
                     "is an Access 2007 or later database (.accdb), which this version cannot open.");
    }
    if (!magic || formatName != kJetFormatName) {
        throw notJet(fileName, "is not an Access database (.mdb).");
    }
    const std::uint32_t version = readUint32(page0, kVersion);
    // Versions 2 to 0xFF are reported as later Access formats; values from 0x100 up fall through
    // to the unknown-version message.
    if (version >= 2 && version < 0x100) {
        throw notJet(fileName,
                     "is an Access 2007 or later database (.accdb), which this version cannot open.");
    }
    if (version > 1) {
        throw notJet(fileName, "is an Access database of an unknown version.");
    }
    if (!versionFitsLayout(page0, version)) {
        throw Failure(status::kGeneralFailure,
                      "The database file \"" + fileName + "\" is damaged: its header says Access " +
                          (version == 0 ? "97" : "2000") + " but its pages are laid out otherwise.");
    }

    JetHeader header;
    header.version = version == 0 ? JetVersion::Jet3 : JetVersion::Jet4;
    header.pageSize = version == 0 ? kJet3PageSize : kJet4PageSize;
    const std::size_t regionLength = version == 0 ? kJet3RegionLength : kJet4RegionLength;
    // Decoding works on a copy because page0 is const. The buffer is sized for the longer Jet 4
    // region, so for Jet 3 its last two bytes stay zero, and every offset read below lies inside
    // it.
    std::array<std::uint8_t, kObfuscatedRegion + kJet4RegionLength> plain{};
    std::copy_n(page0.begin(), kObfuscatedRegion + regionLength, plain.begin());
    rc4(kRegionKey, std::span(plain).subspan(kObfuscatedRegion, regionLength));

    header.codePage = readUint16(plain, kCodePage);
    header.databaseKey = readUint32(plain, kDatabaseKey);
    if (header.version == JetVersion::Jet4) {
        std::memcpy(&header.creationDate, plain.data() + kJet4CreationDate, sizeof header.creationDate);
        const auto mask = passwordMask(header.creationDate);
        // Each character takes two bytes, and each byte is XORed with the mask byte at its
        // position modulo 4, so even characters use mask bytes 0 and 1 and odd ones use 2 and 3.
        // Reading stops at the first zero unit.
        for (std::size_t i = 0; i < kMaxPasswordCharacters; ++i) {
            const auto low = static_cast<std::uint8_t>(plain[kPassword + 2 * i] ^ mask[(2 * i) % 4]);
            const auto high = static_cast<std::uint8_t>(plain[kPassword + 2 * i + 1] ^ mask[(2 * i + 1) % 4]);
            const auto unit = static_cast<char16_t>(low | (high << 8));
            if (unit == 0) {
                break;
            }
            header.storedPassword += unit;
        }
    } else {
        // Jet 3 stores up to 20 unmasked bytes in the file's code page. They are cut at the first
        // zero byte and converted through UTF-8 to UTF-16, so both versions compare alike.
        const auto stored = std::span(plain).subspan(kPassword, kMaxPasswordCharacters);
        const auto end = std::find(stored.begin(), stored.end(), std::uint8_t{0});
        header.storedPassword = utf8ToUtf16(
            codePageToUtf8(stored.first(static_cast<std::size_t>(end - stored.begin())), header.codePage));
    }
    return header;
}

bool passwordOpens(const JetHeader& header, std::string_view password)
{
    // A file without a password opens with any password, including the empty one.
    if (header.storedPassword.empty()) {
        return true;
    }
    // A Jet 3 password must be expressible in the file's code page and fit in its 20 bytes.
    if (header.version == JetVersion::Jet3) {
        const auto encoded = utf8ToCodePage(password, header.codePage);
        if (!encoded || encoded->size() > kMaxPasswordCharacters) {
            return false;
        }
    }
    const std::u16string given = utf8ToUtf16(password);
    // The comparison is exact on UTF-16 units, so case and accents must match.
    return given.size() <= kMaxPasswordCharacters && given == header.storedPassword;
}

void decodePage(const JetHeader& header, std::uint32_t pageNumber, std::span<std::uint8_t> page)
{
    if (header.databaseKey == 0 || pageNumber == 0) {
        return;
    }
    std::array<std::uint8_t, 4> key{};
    // The per-page key is the database key XORed with the page number, written as four
    // little-endian bytes: key 0x12345678 on page 3 gives 0x1234567B, bytes 7B 56 34 12. RC4 is
    // symmetric, so the same call also encodes.
    writeUint32(key, 0, header.databaseKey ^ pageNumber);
    rc4(key, page);
}

void writeJet4Header(std::span<std::uint8_t> page0, double creationDate, std::string_view password)
{
    const std::u16string units = utf8ToUtf16(password);
    // Both checks come before any write, so a rejected call leaves page0 as it was. The limit
    // counts UTF-16 units, not UTF-8 bytes.
    if (page0.size() < kJet4PageSize || units.size() > kMaxPasswordCharacters) {
        throw Failure(status::kGeneralFailure, "A database password holds at most " +
                                                   std::to_string(kMaxPasswordCharacters) + " characters.");
    }
    std::copy(kMagicBytes.begin(), kMagicBytes.end(), page0.begin() + kMagic);
    std::copy(kJetFormatName.begin(), kJetFormatName.end(), page0.begin() + kFormatName);
    writeUint32(page0, kVersion, 1);

    const auto region = page0.subspan(kObfuscatedRegion, kJet4RegionLength);
    std::fill(region.begin(), region.end(), std::uint8_t{0});
    std::copy(kJet4RegionStart.begin(), kJet4RegionStart.end(), region.begin());
    page0[kCodePage] = static_cast<std::uint8_t>(kWesternCodePage & 0xFF);
    page0[kCodePage + 1] = static_cast<std::uint8_t>(kWesternCodePage >> 8);
    // A key of 0 makes decodePage leave every page as stored.
    writeUint32(page0, kDatabaseKey, 0);
    writeUint32(page0, kJet4SortOrder, kGeneralSortOrder);
    std::memcpy(page0.data() + kJet4CreationDate, &creationDate, sizeof creationDate);
    const auto mask = passwordMask(creationDate);
    // All 40 bytes are written, and the padding past the password is zero units, so the reader
    // stops there. Byte i takes mask byte i modulo 4, which matches the reader's (2i)%4 and
    // (2i+1)%4.
    for (std::size_t i = 0; i < 2 * kMaxPasswordCharacters; ++i) {
        const char16_t unit = i / 2 < units.size() ? units[i / 2] : u'\0';
        const auto byte = static_cast<std::uint8_t>(i % 2 == 0 ? unit & 0xFF : unit >> 8);
        page0[kPassword + i] = static_cast<std::uint8_t>(byte ^ mask[i % 4]);
    }
    rc4(kRegionKey, region);
}

} // namespace platform::jet
