/*
 * Builds and reads "key=value;" connection strings. quoteConnectionValue wraps a value in double
 * quotes, doubling any inner quote, whenever a parser would otherwise split, trim or misread it.
 * parseConnectionString walks the text with one position cursor, pair by pair, and returns nothing
 * at the first malformed piece. Both treat only space and tab as blanks, so they agree on what
 * trimming removes.
 */
#include "ConnectionString.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

// Only space and tab are dropped around keys and values; other whitespace stays part of them.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Each byte goes through unsigned char because std::tolower is undefined for negative values,
// which non-ASCII bytes are where char is signed.
std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

std::string quoteConnectionValue(std::string_view value)
{
    // A value stays plain unless it holds ';' or '"', starts with a single quote (a parser would
    // read it as quoted) or has a blank at either end (trimming would drop it); for example "
    // padded " becomes "\" padded \"".
    const bool plain =
        value.find_first_of(";\"") == std::string_view::npos &&
        (value.empty() || (value.front() != '\'' && !isBlank(value.front()) && !isBlank(value.back())));
    if (plain) {
        return std::string(value);
    }
    // Each '"' is doubled inside the quotes: say "hi" becomes "say ""hi""".
    std::string quoted = "\"";
    for (const char c : value) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + '"';
}

std::optional<std::map<std::string, std::string>> parseConnectionString(std::string_view text)
{
    std::map<std::string, std::string> pairs;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // When there is no ';' ahead, semicolon is npos and never less than equals, so the piece
        // is read as a pair.
        const std::size_t equals = text.find('=', pos);
        const std::size_t semicolon = text.find(';', pos);
        // A ';' before any '=' closes a piece without a value; only an empty or blank piece may be
        // skipped, so ";;a=1;" gives just a=1.
        if (semicolon < equals) {
            if (!trimmed(text.substr(pos, semicolon - pos)).empty()) {
                return std::nullopt; // a key without a value
            }
            pos = semicolon + 1;
            continue;
        }
        // No '=' left: trailing blanks end the string, anything else is a key without a value.
        if (equals == std::string_view::npos) {
            if (!trimmed(text.substr(pos)).empty()) {
                return std::nullopt;
            }
            break;
        }
        // Keys are trimmed and lowered so "DATA SOURCE" and "data source" match; "=1" leaves an
        // empty key and is rejected.
        const std::string key = lowerCase(trimmed(text.substr(pos, equals - pos)));
        if (key.empty()) {
            return std::nullopt;
        }
        pos = equals + 1;
        while (pos < text.size() && isBlank(text[pos])) {
            ++pos;
        }

        std::string value;
        // A quoted value runs to the matching quote of the same kind, ';' included; a doubled
        // quote adds one quote and reading goes on.
        if (pos < text.size() && (text[pos] == '"' || text[pos] == '\'')) {
            const char quote = text[pos++];
            for (;;) {
                if (pos >= text.size()) {
                    return std::nullopt; // unclosed quote
                }
                if (text[pos] == quote) {
                    if (pos + 1 < text.size() && text[pos + 1] == quote) {
                        value += quote;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                value += text[pos++];
            }
            while (pos < text.size() && isBlank(text[pos])) {
                ++pos;
            }
            // After the closing quote only blanks may come before ';', so "a=\"x\"junk" is
            // rejected.
            if (pos < text.size() && text[pos] != ';') {
                return std::nullopt; // text after the closing quote
            }
        } else {
            // An unquoted value runs to the next ';' and keeps any '=' or quote inside, as "x=y"
            // and plain"quote show.
            const std::size_t end = std::min(text.find(';', pos), text.size());
            value = std::string(trimmed(text.substr(pos, end - pos)));
            pos = end;
        }
        // A key given twice, after lowering, fails, so "a=1;A=2" gives nothing.
        if (!pairs.emplace(key, std::move(value)).second) {
            return std::nullopt;
        }
        if (pos < text.size()) {
            // Steps past the ';' that ended the value; at the end of the text there is none.
            ++pos; // the ';'
        }
    }
    return pairs;
}

} // namespace platform
