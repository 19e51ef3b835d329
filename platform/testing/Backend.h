#pragma once

#include <ostream>
#include <string>

namespace platform::testing {

// A backend a contract suite runs against: a factory of it, and its name for the test names.
template <typename Factory>
struct Backend
{
    std::string name;
    Factory make;

    friend void PrintTo(const Backend& backend, std::ostream* out) { *out << backend.name; }
};

} // namespace platform::testing
