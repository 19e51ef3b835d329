/*
 * Parses the narrow SELECT dialect described with SelectQuery into that struct, using a
 * hand-written Parser over a string_view. Every helper shares one cursor, position_. The accept
 * helpers skip whitespace and advance only on a match, while a mismatch ends in fail(), which
 * quotes the unread text from position_. Helpers that reject a whole token first move position_
 * back to its start. parseSelectQuery builds a fresh Parser for each call.
 */
#include "SelectQuery.h"

#include "JetText.h"
#include "platform/Failure.h"

#include <array>
#include <charconv>
#include <cmath>

namespace platform::jet {
namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Bytes of non-ASCII characters count as letters, so names in any script can stand bare.
bool startsWord(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool continuesWord(char c)
{
    return startsWord(c) || isDigit(c);
}

// Words that end a name list or start a clause, so they cannot stand bare as names.
constexpr std::array<std::string_view, 6> kReservedWords = {"SELECT", "FROM", "WHERE", "AND", "OR", "NOT"};

// Compared against whole words only, so names like fromage or andes that merely begin with a
// reserved word can still stand bare.
bool isReserved(std::string_view word)
{
    for (std::string_view reserved : kReservedWords) {
        if (equalsIgnoringCase(word, reserved)) {
            return true;
        }
    }
    return false;
}

class Parser
{
public:
    explicit Parser(std::string_view text) : text_(text) {}

    // Grammar order: SELECT, then * or a comma list of names, then FROM and one table, an optional
    // WHERE with conditions joined only by AND, at most one ';', and then only whitespace. The
    // end-check message depends on whether a WHERE clause was read.
    SelectQuery parse()
    {
        SelectQuery query;
        expectKeyword("SELECT");
        if (!acceptSymbol('*')) {
            do {
                query.columns.push_back(name("a column name or *"));
            } while (acceptSymbol(','));
        }
        expectKeyword("FROM");
        query.table = name("a table name");
        if (acceptKeyword("WHERE")) {
            do {
                query.conditions.push_back(condition());
            } while (acceptKeyword("AND"));
        }
        acceptSymbol(';');
        skipSpace();
        if (position_ != text_.size()) {
            fail(query.conditions.empty() ? "WHERE or the end of the query" : "AND or the end of the query");
        }
        return query;
    }

private:
    // '=' is the only operator. After it, a leading quote selects text, and anything else goes to
    // number(), which reports its own error.
    Condition condition()
    {
        Condition result;
        result.column = name("a column name");
        if (!acceptSymbol('=')) {
            fail("=");
        }
        skipSpace();
        if (position_ < text_.size() && text_[position_] == '\'') {
            result.value = quotedText();
        } else {
            result.value = number();
        }
        return result;
    }

    // Bracketed names run to the first ']' with no escape, may hold spaces or reserved words, and
    // must not be empty. An empty pair fails before position_ moves, so the message quotes from
    // '['. Bare names are a run of word characters that is not reserved.
    std::string name(const char* what)
    {
        skipSpace();
        const std::size_t start = position_;
        if (position_ < text_.size() && text_[position_] == '[') {
            const std::size_t close = text_.find(']', position_ + 1);
            if (close == std::string_view::npos) {
                fail("] to close the name");
            }
            if (close == position_ + 1) {
                fail(what);
            }
            position_ = close + 1;
            return std::string(text_.substr(start + 1, close - start - 1));
        }
        if (position_ >= text_.size() || !startsWord(text_[position_])) {
            fail(what);
        }
        const std::string_view word = peekWord();
        if (isReserved(word)) {
            fail(what);
        }
        position_ += word.size();
        return std::string(word);
    }

    // Starts on the opening quote. Each pass copies up to the next quote, and two quotes in a row
    // give one literal quote, so 'it''s' yields it's. An unclosed text resets position_ to the
    // opening quote for the message.
    std::string quotedText()
    {
        std::string result;
        const std::size_t start = position_++;
        for (;;) {
            const std::size_t quote = text_.find('\'', position_);
            if (quote == std::string_view::npos) {
                position_ = start;
                fail("' to close the text");
            }
            result.append(text_.substr(position_, quote - position_));
            position_ = quote + 1;
            if (position_ < text_.size() && text_[position_] == '\'') {
                result.push_back('\'');
                ++position_;
            } else {
                return result;
            }
        }
    }

    // Reads a sign, optional whitespace, and digits with an optional fraction, where either side
    // of the point may be empty but not both ('.5' and '2.' pass). An exponent is taken only when
    // digits follow it. Text with no fraction or exponent that fits int64 becomes int64. Anything
    // else, including a too-large whole number, is parsed as a double.
    std::variant<std::int64_t, double, std::string> number()
    {
        const std::size_t start = position_;
        bool negative = false;
        if (position_ < text_.size() && (text_[position_] == '-' || text_[position_] == '+')) {
            negative = text_[position_] == '-';
            ++position_;
            skipSpace();
        }
        const std::size_t digitsStart = position_;
        bool whole = true;
        skipDigits();
        bool anyDigit = position_ > digitsStart;
        if (position_ < text_.size() && text_[position_] == '.') {
            whole = false;
            const std::size_t fractionStart = ++position_;
            skipDigits();
            anyDigit = anyDigit || position_ > fractionStart;
        }
        if (!anyDigit) {
            position_ = start;
            fail("a number or a 'text'");
        }
        if (position_ < text_.size() && (text_[position_] == 'e' || text_[position_] == 'E')) {
            std::size_t exponent = position_ + 1;
            if (exponent < text_.size() && (text_[exponent] == '-' || text_[exponent] == '+')) {
                ++exponent;
            }
            if (exponent < text_.size() && isDigit(text_[exponent])) {
                whole = false;
                position_ = exponent;
                skipDigits();
            }
        }
        // A word character right after the number, as in 12abc or 1e, rejects the whole token.
        if (position_ < text_.size() && continuesWord(text_[position_])) {
            position_ = start;
            fail("a number or a 'text'");
        }
        // from_chars takes no '+' and no space after the sign, so the sign is applied here.
        const char* first = text_.data() + digitsStart;
        const char* last = text_.data() + position_;
        if (whole) {
            std::uint64_t magnitude = 0;
            const auto [end, error] = std::from_chars(first, last, magnitude);
            // int64 reaches -2^63 but only 2^63-1. For -9223372036854775808 the magnitude is 2^63,
            // and 0 - magnitude wraps to 2^63, which converts to the int64 minimum. The same
            // digits without a sign exceed the limit and fall through to the double path.
            const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
            if (error == std::errc() && end == last && magnitude <= limit) {
                return negative ? static_cast<std::int64_t>(0 - magnitude)
                                : static_cast<std::int64_t>(magnitude);
            }
        }
        double value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last || !std::isfinite(value)) {
            position_ = start;
            fail("a number in range");
        }
        return negative ? -value : value;
    }

    void skipDigits()
    {
        while (position_ < text_.size() && isDigit(text_[position_])) {
            ++position_;
        }
    }

    void skipSpace()
    {
        while (position_ < text_.size() && isSpace(text_[position_])) {
            ++position_;
        }
    }

    std::string_view peekWord() const
    {
        std::size_t end = position_;
        while (end < text_.size() && continuesWord(text_[end])) {
            ++end;
        }
        return text_.substr(position_, end - position_);
    }

    // The whole word under the cursor must match, so SELECTED is not SELECT. A symbol ends a word,
    // so SELECT* matches.
    bool acceptKeyword(std::string_view keyword)
    {
        skipSpace();
        if (!equalsIgnoringCase(peekWord(), keyword)) {
            return false;
        }
        position_ += keyword.size();
        return true;
    }

    void expectKeyword(std::string_view keyword)
    {
        if (!acceptKeyword(keyword)) {
            fail(std::string(keyword).c_str());
        }
    }

    bool acceptSymbol(char symbol)
    {
        skipSpace();
        if (position_ < text_.size() && text_[position_] == symbol) {
            ++position_;
            return true;
        }
        return false;
    }

    // The rest is cut to at most 40 bytes and marked with an ellipsis. The cut steps back over
    // UTF-8 continuation bytes (10xxxxxx) so that it falls on the first byte of a character.
    [[noreturn]] void fail(const char* expected) const
    {
        constexpr std::size_t kShownBytes = 40;
        std::string_view rest = text_.substr(position_);
        std::string where;
        if (rest.empty()) {
            where = "at the end of the query";
        } else {
            if (rest.size() > kShownBytes) {
                std::size_t cut = kShownBytes;
                // Never split a UTF-8 character.
                while (cut > 0 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80) {
                    --cut;
                }
                where = "at \"" + std::string(rest.substr(0, cut)) + "...\"";
            } else {
                where = "at \"" + std::string(rest) + "\"";
            }
        }
        throw Failure(status::kQueryError,
                      "Syntax error in query: expected " + std::string(expected) + " " + where);
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

} // namespace

SelectQuery parseSelectQuery(std::string_view text)
{
    return Parser(text).parse();
}

} // namespace platform::jet
