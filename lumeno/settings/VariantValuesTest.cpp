/*
 * Table-driven check of numberOf over each kind a variant holds, including spaced numbers and the
 * flag words in any letter case. Texts that are no number must give nothing.
 */
#include "VariantValues.h"

#include <optional>
#include <ostream>

#include <gtest/gtest.h>

namespace lumeno {
namespace {

struct NumberCase
{
    Variant value;
    std::optional<double> expected;
};

std::ostream& operator<<(std::ostream& out, const NumberCase& c)
{
    // Printing through textOf makes a failing row name its input value.
    return out << '"' << textOf(c.value) << '"';
}

class NumberOfVariant : public testing::TestWithParam<NumberCase>
{};

TEST_P(NumberOfVariant, IsTheNumberItStandsFor)
{
    // Comparing optionals means nullopt matches only nullopt, so a stray 0 for "yes" fails.
    EXPECT_EQ(numberOf(GetParam().value), GetParam().expected);
}

// A hand-edited file may hold the words of a flag; they convert as a variant's text does.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberOfVariant,
    testing::Values(NumberCase{std::monostate{}, 0.0}, NumberCase{std::int16_t{-1}, -1.0},
                    NumberCase{std::int32_t{16777215}, 16777215.0}, NumberCase{2.5, 2.5},
                    NumberCase{std::string(" 150 "), 150.0}, NumberCase{std::string("True"), -1.0},
                    NumberCase{std::string("False"), 0.0}, NumberCase{std::string("tRUE"), -1.0},
                    NumberCase{std::string(" false "), 0.0}, NumberCase{std::string("Truth"), std::nullopt},
                    NumberCase{std::string("yes"), std::nullopt}, NumberCase{std::string(""), std::nullopt}));

} // namespace
} // namespace lumeno
