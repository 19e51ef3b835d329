#include "DaySign.h"

#include "platform/Failure.h"
#include "platform/VariantText.h"

namespace lumeno {
namespace {

// A number as text with the place of its sign kept: " 6" for 6, "-6" for -6.
std::string signedNumber(int value)
{
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

} // namespace

std::string SignQuery(const CopticDate& date)
{
    return "SELECT * FROM  FLASHSIGN WHERE [Month] =" + signedNumber(date.month) +
           " and [Day] =" + signedNumber(date.day);
}

std::string DaySign::Getlumeno()
{
    const CopticDate today = GetCopticDate(clock_.today());
    const std::string query = SignQuery(today);

    if (!SignRecords) {
        SignRecords = DatabaseConnection_.createRecordset();
    }
    if (SignRecords->isOpen()) {
        SignRecords->close();
    }
    SignRecords->open(query);

    const platform::FieldValue first = SignRecords->field("4");
    const platform::FieldValue second = SignRecords->field("3");
    // A Null in either part makes the whole sign Null, which has no text.
    if (platform::isNull(first) || platform::isNull(second)) {
        throw platform::Failure(platform::status::kInvalidUseOfNull,
                                "Invalid use of Null: the sign of Coptic day " + std::to_string(today.day) +
                                    " of month " + std::to_string(today.month) + " is incomplete.");
    }
    return platform::variantText(first) + "   " + platform::variantText(second);
}

} // namespace lumeno
