#pragma once

#include "Settings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace lumeno {

// How a text reads as a number: digits with an optional sign, point and exponent ("-1", "20.25", "1E+3").
struct NumberText
{
    enum class Kind
    {
        NotANumber,
        Number,
        TooLarge, // a number, but beyond what a double holds
    };
    Kind kind = Kind::NotANumber;
    double value = 0;
};
NumberText parseNumber(std::string_view text);

// The shortest decimal text that reads back as the same float: "12", "20.25", "1e+20".
std::string formatFloat(float value);

// Reading failed; ReadSettings falls back to the defaults.
class SettingsReadFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Takes the fields of the settings file one after the other. Every field ends at a comma or a line end
// (CR LF, LF or CR), which is consumed with it. Each read throws SettingsReadFailure when the file ends
// before the field, or when a number does not fit its field.
class SettingsFieldReader
{
public:
    // Keeps its own copy of the text, so a reader never outlives what it reads.
    explicit SettingsFieldReader(std::string text) : owned_(std::move(text)), text_(owned_) {}
    SettingsFieldReader(const SettingsFieldReader&) = delete;
    SettingsFieldReader& operator=(const SettingsFieldReader&) = delete;

    // A text runs to the next comma or line end; one that starts with a double quote runs to the
    // closing double quote instead, commas included, "" standing for one quote, and ends its line.
    std::string readText();
    // Numbers run to the next space, comma or line end; a text that is no number reads as 0.
    std::int16_t readInt16();
    std::int32_t readInt32();
    float readSingle();
    // A number when the field's text is one, else the text; an empty field holds nothing.
    Variant readVariant();

private:
    void skipSpaces();
    void requireField();
    void consumeDelimiter();
    std::string_view takeUntilAnyOf(std::string_view stops);
    std::string readQuoted();
    std::string_view readNumberToken();
    double readWholeNumber(double minimum, double maximum);

    std::string owned_;
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Builds the settings file in its text forms, every line ending in CR LF.
class SettingsFieldWriter
{
public:
    // Texts go as they are, or between double quotes, with the quotes inside doubled, when they would
    // not read back whole otherwise.
    void writeText(std::string_view text);
    // " 1 " for 1, "-1 " for -1.
    void writeInteger(std::int32_t value);
    // Like a whole number when there is no fraction, else the shortest text that reads back the same.
    void writeSingle(float value);
    void writeVariant(const Variant& value);

    const std::string& text() const { return text_; }

private:
    void writeSignedNumber(bool negative, std::string_view digits);

    std::string text_;
};

} // namespace lumeno
