/*
 * Reads and writes the fields of the settings text one at a time, in file order. A
 * SettingsFieldReader holds the text and a position pos_: each read skips leading spaces, takes
 * one field and consumes its delimiter, so fields must be read in the order they were written. A
 * number is accepted only in plain decimal form. Text that is no number reads as 0, while a number
 * outside its field's range, or running out of text, throws SettingsReadFailure. A
 * SettingsFieldWriter appends each field followed by CRLF, quoting texts the reader would
 * otherwise split or trim, and writing numbers between a sign column and a trailing space.
 */
#include "SettingsFields.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace lumeno {
namespace {

// Every written field ends with this pair; the reader also accepts a bare LF or a lone CR.
constexpr std::string_view kLineEnd = "\r\n";

// Only plain decimal forms count: from_chars alone would also take "inf", "nan" and hex digits.
bool looksLikeDecimal(std::string_view text)
{
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-') {
            return false;
        }
    }
    // Signs, points and exponent letters alone, such as "-." or an empty text, are rejected.
    return digit;
}

std::string_view withoutPlus(std::string_view text)
{
    // from_chars takes no leading plus, so one is dropped unless another sign follows: "+5"
    // becomes "5", while "+-5" stays and later fails to parse.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

// For a decimal number too far from 1 to hold: whether it is too large (rather than too small).
bool isBeyondOne(std::string_view text)
{
    // Example "0.005e-400": the point is at 1 and the first significant digit at 4, so leading is
    // -3, and -3 + -400 < 0 gives false; "12e400" gives 1 + 400, so true.
    const std::size_t e = text.find_first_of("eE");
    std::string_view mantissa = text.substr(0, e);
    if (!mantissa.empty() && (mantissa.front() == '-' || mantissa.front() == '+')) {
        mantissa.remove_prefix(1);
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) {
        return false; // zero
    }
    // The power of ten of the first significant digit, before the exponent part.
    const long long leading =
        first < point ? static_cast<long long>(point - first - 1) : -static_cast<long long>(first - point);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        const std::string_view digits = withoutPlus(text.substr(e + 1));
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        if (error == std::errc::result_out_of_range) {
            // An exponent too long even for long long is decided by its sign alone.
            return digits.front() != '-';
        }
    }
    return leading + exponent >= 0;
}

template <typename Number>
std::string shortestText(Number value)
{
    std::array<char, 64> buffer{};
    // Whole values below 1e15 are written out in full, the way a whole number is.
    const bool whole = std::nearbyint(value) == value && std::fabs(value) < 1e15;
    const auto result =
        whole ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed)
              : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

bool needsQuotes(std::string_view text)
{
    // A comma or line break would end the field early, a leading space would be skipped by the
    // reader, and a leading quote would be taken as an opening quote.
    return text.find_first_of(",\r\n") != std::string_view::npos ||
           (!text.empty() && (text.front() == ' ' || text.front() == '"'));
}

} // namespace

NumberText parseNumber(std::string_view text)
{
    text = withoutPlus(text);
    if (!looksLikeDecimal(text)) {
        return {};
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole token must be consumed: "1-2" passes the character check, but from_chars stops
    // after "1", so it is not a number.
    if (end != text.data() + text.size()) {
        return {};
    }
    if (error == std::errc::result_out_of_range) {
        // from_chars also reports underflow this way; a tiny number is still a number.
        return isBeyondOne(text) ? NumberText{NumberText::Kind::TooLarge, 0.0}
                                 : NumberText{NumberText::Kind::Number, 0.0};
    }
    if (error != std::errc{}) {
        return {};
    }
    return {NumberText::Kind::Number, value};
}

std::string formatFloat(float value)
{
    // Uses the float overload, so 0.1f prints as "0.1" rather than the longer digits of its double
    // widening.
    return shortestText(value);
}

// --- reading ---

void SettingsFieldReader::skipSpaces()
{
    while (pos_ < text_.size() && text_[pos_] == ' ') {
        ++pos_;
    }
}

void SettingsFieldReader::requireField()
{
    skipSpaces();
    // Only spaces left before the end also count as the end.
    if (pos_ >= text_.size()) {
        throw SettingsReadFailure("the settings file ends early");
    }
}

void SettingsFieldReader::consumeDelimiter()
{
    if (pos_ >= text_.size()) {
        return;
    }
    // A comma, an LF, a CRLF or a lone CR ends a field; any other character is left for the next
    // read.
    if (text_[pos_] == ',' || text_[pos_] == '\n') {
        ++pos_;
    } else if (text_[pos_] == '\r') {
        pos_ += text_.compare(pos_, 2, "\r\n") == 0 ? 2 : 1;
    }
}

std::string_view SettingsFieldReader::takeUntilAnyOf(std::string_view stops)
{
    // With no stop found, the rest of the text is taken; otherwise pos_ rests on the stop, ready
    // for consumeDelimiter.
    const std::size_t end = std::min(text_.find_first_of(stops, pos_), text_.size());
    const std::string_view taken = text_.substr(pos_, end - pos_);
    pos_ = end;
    return taken;
}

// Runs to the closing quote, a doubled quote standing for one; a line break inside is kept, as earlier
// files may hold one. The rest of the line after the closing quote is not part of the value.
std::string SettingsFieldReader::readQuoted()
{
    ++pos_; // opening quote
    std::string value;
    for (;;) {
        value += takeUntilAnyOf("\"");
        // An unclosed quote takes the rest of the text as the value.
        if (pos_ >= text_.size()) {
            break;
        }
        ++pos_; // a quote: doubled, or the closing one
        if (pos_ < text_.size() && text_[pos_] == '"') {
            value += '"';
            ++pos_;
            continue;
        }
        break;
    }
    takeUntilAnyOf("\r\n");
    consumeDelimiter();
    return value;
}

std::string SettingsFieldReader::readText()
{
    requireField();
    if (text_[pos_] == '"') {
        return readQuoted();
    }
    // requireField has already skipped leading spaces, but trailing spaces before the delimiter
    // stay in the value.
    std::string value(takeUntilAnyOf(",\r\n"));
    consumeDelimiter();
    return value;
}

std::string_view SettingsFieldReader::readNumberToken()
{
    requireField();
    // The token also ends at a space, since numbers are written with a trailing one: " 5 \r\n"
    // gives "5".
    const std::string_view token = takeUntilAnyOf(" ,\r\n");
    skipSpaces();
    consumeDelimiter();
    return token;
}

double SettingsFieldReader::readWholeNumber(double minimum, double maximum)
{
    const NumberText number = parseNumber(readNumberToken());
    // A field holding no decimal number reads as 0 rather than failing.
    if (number.kind == NumberText::Kind::NotANumber) {
        return 0;
    }
    // Fractions round to the nearest whole number, halves to the even one.
    const double rounded = std::nearbyint(number.value);
    // Example for readInt16: "32767.5" rounds to 32768, above the maximum, and throws, while
    // "-0.4" rounds to zero and reads as 0.
    if (number.kind == NumberText::Kind::TooLarge || rounded < minimum || rounded > maximum) {
        throw SettingsReadFailure("a number does not fit its field");
    }
    return rounded;
}

std::int16_t SettingsFieldReader::readInt16()
{
    using Limits = std::numeric_limits<std::int16_t>;
    return static_cast<std::int16_t>(readWholeNumber(Limits::min(), Limits::max()));
}

std::int32_t SettingsFieldReader::readInt32()
{
    using Limits = std::numeric_limits<std::int32_t>;
    return static_cast<std::int32_t>(readWholeNumber(Limits::min(), Limits::max()));
}

float SettingsFieldReader::readSingle()
{
    // The plus is stripped here as well, because the token goes to from_chars a second time below.
    const std::string_view token = withoutPlus(readNumberToken());
    const NumberText number = parseNumber(token);
    if (number.kind == NumberText::Kind::NotANumber) {
        return 0;
    }
    // Parsed as a float directly, so that a written float reads back bit for bit. On underflow
    // from_chars leaves the value untouched, so a tiny number reads as 0.
    float value = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    // Example: "1e39" fits a double, so parseNumber reports a Number, but it overflows a float and
    // throws; "1e-50" underflows and reads as 0.
    const bool overflow = result.ec == std::errc::result_out_of_range && isBeyondOne(token);
    if (number.kind == NumberText::Kind::TooLarge || overflow) {
        throw SettingsReadFailure("a number does not fit its field");
    }
    return value;
}

Variant SettingsFieldReader::readVariant()
{
    requireField();
    if (text_[pos_] == '"') {
        return readQuoted();
    }
    std::string_view field = takeUntilAnyOf(",\r\n");
    consumeDelimiter();
    // For an empty field find_last_not_of gives npos, and npos + 1 wraps to 0, so trimmed comes
    // out empty.
    const std::string_view trimmed = field.substr(0, field.find_last_not_of(' ') + 1);
    if (trimmed.empty()) {
        return std::monostate{};
    }
    const NumberText number = parseNumber(trimmed);
    // A field that is no number, including one too large for a double such as "1e400", is kept as
    // text, trailing spaces included.
    if (number.kind != NumberText::Kind::Number) {
        return std::string(field);
    }
    const double value = number.value;
    // Whole values take the narrowest integer kind: "3.0" gives int16 3 and "40000" gives int32,
    // while "5e9" and "2.5" stay double.
    if (std::nearbyint(value) == value) {
        if (value >= std::numeric_limits<std::int16_t>::min() &&
            value <= std::numeric_limits<std::int16_t>::max()) {
            return static_cast<std::int16_t>(value);
        }
        if (value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(value);
        }
    }
    return value;
}

// --- writing ---

void SettingsFieldWriter::writeText(std::string_view text)
{
    // Inside quotes each quote is doubled, as readQuoted expects: the text a,"b is written as
    // "a,""b".
    if (needsQuotes(text)) {
        text_ += '"';
        for (const char c : text) {
            text_ += c;
            if (c == '"') {
                text_ += '"';
            }
        }
        text_ += '"';
    } else {
        text_ += text;
    }
    text_ += kLineEnd;
}

void SettingsFieldWriter::writeSignedNumber(bool negative, std::string_view digits)
{
    // A number that is not negative gets a space where the minus would go, and every number gets a
    // trailing space: 5 is written as " 5 " and -5 as "-5 ".
    text_ += negative ? '-' : ' ';
    text_ += digits;
    text_ += ' ';
    text_ += kLineEnd;
}

void SettingsFieldWriter::writeInteger(std::int32_t value)
{
    const std::string digits = std::to_string(value);
    // The minus from to_string is dropped because writeSignedNumber adds its own; for the lowest
    // int32, "-2147483648" leaves the digits "2147483648".
    writeSignedNumber(value < 0, std::string_view(digits).substr(value < 0 ? 1 : 0));
}

void SettingsFieldWriter::writeSingle(float value)
{
    const std::string digits = shortestText(std::fabs(value));
    // Negative zero fails value != 0, so it is written as " 0 " with no minus.
    writeSignedNumber(std::signbit(value) && value != 0, digits);
}

void SettingsFieldWriter::writeVariant(const Variant& value)
{
    struct Visitor
    {
        SettingsFieldWriter& writer;
        // An empty variant becomes an empty line, which readVariant reads back as monostate.
        void operator()(std::monostate) const { writer.text_ += kLineEnd; }
        void operator()(std::int16_t number) const { writer.writeInteger(number); }
        void operator()(std::int32_t number) const { writer.writeInteger(number); }
        void operator()(double number) const
        {
            // The double overload of shortestText keeps a double's full precision, where
            // writeSingle keeps only a float's.
            writer.writeSignedNumber(std::signbit(number) && number != 0, shortestText(std::fabs(number)));
        }
        void operator()(const std::string& text) const { writer.writeText(text); }
    };
    std::visit(Visitor{*this}, value);
}

} // namespace lumeno
