/*
 * Converts sign rows to and from two text formats. Parsing first splits the text into lines of
 * fields with readTsv or readCsv; both skip blank lines and keep, for each kept line, the physical
 * line number where it starts. parseSignText then checks the header and turns each later line into
 * a SignRow, stopping at the first error. Writing goes the other way one line at a time through
 * formatTextLine, which escapes TSV fields or quotes CSV fields and writes Null as \N. What is
 * written therefore parses back to the same rows.
 */
#include "SignText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

namespace signs {
namespace {

// Only an unescaped TSV field or an unquoted CSV field equal to this is Null. Text that is \N is
// written as \\N in TSV and quoted in CSV, so it reads back as text.
constexpr std::string_view kNull = "\\N";
// The header is matched exactly, case and all, with no trimming.
const std::array<std::string, 4> kHeader = {"Month", "Day", "4", "3"};

// A field as read: its text, and whether it was the Null marker.
struct Field
{
    std::string text;
    bool null = false;
};
using Line = std::vector<Field>;

// Fails on an unknown escape or on a backslash that ends the field; raw a\tb gives a, TAB, b.
std::optional<std::string> unescapeTsv(std::string_view raw)
{
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        // A backslash that ends the field has nothing to escape.
        if (++i == raw.size()) {
            return std::nullopt;
        }
        switch (raw[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// The inverse of unescapeTsv: after it, no raw tab, CR or LF is left in a field, and the text \N
// turns into \\N, which is no longer the Null marker.
std::string escapeTsv(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string quoteCsv(std::string_view text)
{
    // Quoting is needed for a separator, a quote, a line end, or text equal to the Null marker,
    // because readCsv only takes the unquoted marker as Null.
    const bool plain = text.find_first_of(",\"\r\n") == std::string_view::npos && text != kNull;
    if (plain) {
        return std::string(text);
    }
    std::string out = "\"";
    // Each quote inside the field is doubled, so a"b becomes "a""b".
    for (const char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

// Splits TSV text into lines of fields; errors name the line.
bool readTsv(std::string_view text, std::vector<std::pair<int, Line>>& lines, std::string& error)
{
    // Blank lines are counted too, so the line numbers in errors match what an editor shows.
    int number = 0;
    std::size_t start = 0;
    // The <= lets a last line without a line end be read. After a final line end, start equals the
    // size, and the empty remainder is skipped.
    while (start <= text.size()) {
        // Lines end in LF, CR LF or CR alone, as in CSV; fields hold a CR only escaped.
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string_view raw = text.substr(start, end - start);
        ++number;
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        if (raw.empty()) {
            continue;
        }
        Line line;
        std::size_t fieldStart = 0;
        for (;;) {
            // Every tab ends a field, so a line that ends in a tab gets an empty last field, which
            // is text and not Null.
            const std::size_t tab = std::min(raw.find('\t', fieldStart), raw.size());
            const std::string_view field = raw.substr(fieldStart, tab - fieldStart);
            // The Null test looks at the raw field before unescaping, so the escaped \\N stays the
            // text \N.
            if (field == kNull) {
                line.push_back({{}, true});
            } else if (auto unescaped = unescapeTsv(field)) {
                line.push_back({std::move(*unescaped), false});
            } else {
                error = "line " + std::to_string(number) + ": a backslash starts no known escape";
                return false;
            }
            if (tab == raw.size()) {
                break;
            }
            fieldStart = tab + 1;
        }
        lines.emplace_back(number, std::move(line));
    }
    return true;
}

// RFC 4180 fields; a quoted field may span lines.
bool readCsv(std::string_view text, std::vector<std::pair<int, Line>>& lines, std::string& error)
{
    // number follows the physical lines, including those inside quoted fields; lineNumber keeps
    // the line where the record starts, for errors.
    int number = 1;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const int lineNumber = number;
        Line line;
        // A record counts as blank only when it has no quote, no comma and empty text; a line
        // holding only a comma is kept as two empty fields.
        bool blank = true;
        for (;;) {
            Field field;
            if (pos < text.size() && text[pos] == '"') {
                blank = false;
                ++pos;
                for (;;) {
                    if (pos >= text.size()) {
                        error = "line " + std::to_string(lineNumber) + ": a quoted field is not closed";
                        return false;
                    }
                    if (text[pos] == '"') {
                        // Inside quotes a doubled quote stands for one quote; a single quote
                        // closes the field.
                        if (pos + 1 < text.size() && text[pos + 1] == '"') {
                            field.text += '"';
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    number += text[pos] == '\n' ? 1 : 0;
                    field.text += text[pos++];
                }
                // After the closing quote only a comma, a line end or the end of the text may
                // follow, so "a"b is refused.
                if (pos < text.size() && text[pos] != ',' && text[pos] != '\r' && text[pos] != '\n') {
                    error = "line " + std::to_string(lineNumber) + ": text follows a closing quote";
                    return false;
                }
            } else {
                // An unquoted field runs to the next comma or line end, and any quote inside it is
                // kept as text.
                const std::size_t end = std::min(text.find_first_of(",\r\n", pos), text.size());
                field.text = std::string(text.substr(pos, end - pos));
                field.null = field.text == kNull;
                blank = blank && field.text.empty();
                pos = end;
            }
            line.push_back(std::move(field));
            if (pos < text.size() && text[pos] == ',') {
                blank = false;
                ++pos;
                continue;
            }
            break;
        }
        // CR LF ends one record, and so does CR or LF alone.
        if (pos < text.size() && text[pos] == '\r') {
            ++pos;
        }
        if (pos < text.size() && text[pos] == '\n') {
            ++pos;
        }
        ++number;
        if (!blank) {
            lines.emplace_back(lineNumber, std::move(line));
        }
    }
    return true;
}

// from_chars takes an optional minus and digits only: "-1" gives -1, while "+1", " 1", "12x" and
// values outside int are all refused. Null and empty fields are refused too.
std::optional<int> wholeNumber(const Field& field)
{
    int value = 0;
    const std::string& text = field.text;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (field.null || text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The text is moved out, so each field may be used only once.
std::optional<std::string> textOrNull(Field& field)
{
    if (field.null) {
        return std::nullopt;
    }
    return std::move(field.text);
}

} // namespace

// Only the last four characters count, compared in lower case: "signs.CSV" and ".csv" are CSV, and
// a name shorter than four characters is TSV.
TextFormat formatOfFileName(std::string_view fileName)
{
    if (fileName.size() < 4) {
        return TextFormat::Tsv;
    }
    std::string extension(fileName.substr(fileName.size() - 4));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".csv" ? TextFormat::Csv : TextFormat::Tsv;
}

// error stays empty on success. On failure, rows may already hold the lines converted before the
// bad one, so callers test error first.
ParseResult parseSignText(std::string_view text, TextFormat format)
{
    ParseResult result;
    std::vector<std::pair<int, Line>> lines;
    const bool read =
        format == TextFormat::Tsv ? readTsv(text, lines, result.error) : readCsv(text, lines, result.error);
    if (!read) {
        return result;
    }
    // This also covers text made of blank lines only.
    if (lines.empty()) {
        result.error = "line 1: the header \"Month, Day, 4, 3\" is missing";
        return result;
    }
    // The header is the first line that is not blank, so its number may be greater than 1.
    const Line& header = lines.front().second;
    // The fields are compared as text, so a quoted CSV "Month" also matches; a Null field has
    // empty text and never matches.
    const bool headerOk =
        header.size() == kHeader.size() &&
        std::equal(header.begin(), header.end(), kHeader.begin(),
                   [](const Field& field, const std::string& name) { return field.text == name; });
    if (!headerOk) {
        result.error =
            "line " + std::to_string(lines.front().first) + ": the header must be \"Month, Day, 4, 3\"";
        return result;
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        auto& [number, line] = lines[i];
        const std::string where = "line " + std::to_string(number) + ": ";
        // Every sign line must have exactly as many fields as the header.
        if (line.size() != kHeader.size()) {
            result.error = where + "expected 4 fields, found " + std::to_string(line.size());
            return result;
        }
        const std::optional<int> month = wholeNumber(line[0]);
        const std::optional<int> day = wholeNumber(line[1]);
        if (!month || !day) {
            result.error = where + "Month and Day must be whole numbers";
            return result;
        }
        // textOrNull moves each text out of lines, which is not used again.
        result.rows.push_back({*month, *day, textOrNull(line[2]), textOrNull(line[3])});
    }
    return result;
}

// A Null cell is written as a bare \N and never escaped or quoted. Each line ends in LF alone, and
// an empty cell list gives just "\n".
std::string formatTextLine(const std::vector<TextCell>& cells, TextFormat format)
{
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i != 0) {
            line += format == TextFormat::Tsv ? '\t' : ',';
        }
        if (!cells[i]) {
            line += kNull;
        } else {
            line += format == TextFormat::Tsv ? escapeTsv(*cells[i]) : quoteCsv(*cells[i]);
        }
    }
    line += '\n';
    return line;
}

std::string formatSignHeader(TextFormat format)
{
    // The header strings become non-Null cells and go through the same escaping as any row.
    return formatTextLine({kHeader.begin(), kHeader.end()}, format);
}

std::string formatSignLine(const SignRow& row, TextFormat format)
{
    // Month and Day are written in plain decimal, such as "-1", which wholeNumber reads back.
    return formatTextLine({std::to_string(row.month), std::to_string(row.day), row.column4, row.column3},
                          format);
}

} // namespace signs
