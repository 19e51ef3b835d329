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

// UTF-8 text with a header line "Month", "Day", "4", "3" and one line per sign. Blank lines are skipped.
ParseResult parseSignText(std::string_view text, TextFormat format);

std::string formatSignText(const std::vector<SignRow>& rows, TextFormat format);

// Any table: a header line of column names, then one line per row; a cell without text is Null.
using TextCell = std::optional<std::string>;
std::string formatTableText(const std::vector<std::string>& header,
                            const std::vector<std::vector<TextCell>>& rows, TextFormat format);

} // namespace signs
