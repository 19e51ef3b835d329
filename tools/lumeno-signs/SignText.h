#pragma once

#include "SignTable.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace signs {

enum class TextFormat
{
    Tsv, // tab-separated; \N is Null; \\ \t \n \r escape those characters
    Csv, // comma-separated with double-quoted fields; an unquoted \N is Null
};

// The format a file name asks for: ".csv" in any case is CSV, anything else TSV.
TextFormat formatOfFileName(std::string_view fileName);

struct ParseResult
{
    std::vector<SignRow> rows;
    std::string error; // "line 12: ...", empty on success
};

// UTF-8 text without a byte order mark, with a header line "Month", "Day", "4", "3" and one line per sign.
// Blank lines are skipped.
ParseResult parseSignText(std::string_view text, TextFormat format);

// One line of any table: the cells separated by tabs or commas, each escaped or quoted, then a line end.
// A cell without text is Null. Lines are made one at a time, so an export holds one row, not the table.
using TextCell = std::optional<std::string>;
std::string formatTextLine(const std::vector<TextCell>& cells, TextFormat format);

// The sign text's header line, and the line of one sign.
std::string formatSignHeader(TextFormat format);
std::string formatSignLine(const SignRow& row, TextFormat format);

} // namespace signs
