#pragma once

// What the end-to-end tests need to drive programs and watch the desktop from outside.

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace lumeno::e2e {

// Runs a shell command and gives back its standard output; errors are dropped.
inline std::string run(const std::string& command)
{
    std::string output;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        output += buffer.data();
    }
    pclose(pipe);
    return output;
}

// Polls the condition until it holds or the limit passes; whether it held.
template <typename Condition>
bool waitFor(Condition condition, std::chrono::milliseconds limit)
{
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return condition();
}

} // namespace lumeno::e2e
