#pragma once

#include "Backend.h"
#include "platform/RegionalSettings.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace platform {

std::ostream& operator<<(std::ostream& out, const CivilDate& date);

} // namespace platform

namespace platform::testing {

// A backend's regional settings with the short date form `picture`: "dd", "MM", "yy" and "yyyy" between
// other characters, the form every backend can express.
using MakeRegionalSettings = std::function<std::unique_ptr<RegionalSettings>(const std::string& picture)>;

// What every RegionalSettings backend does. A backend's test instantiates it with its factory.
class RegionalSettingsContract : public ::testing::TestWithParam<Backend<MakeRegionalSettings>>
{
protected:
    std::unique_ptr<RegionalSettings> make(const std::string& picture) const
    {
        return GetParam().make(picture);
    }
};

} // namespace platform::testing
