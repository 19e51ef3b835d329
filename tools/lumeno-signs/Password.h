#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace signs {

// A random number from 0 to bound - 1.
using RandomBelow = std::function<std::uint32_t(std::uint32_t bound)>;

// A database password of the deployment's form, in random order: four capital and four small letters,
// eight digits, one ASCII punctuation mark and one Arabic letter (UTF-8), 18 characters in all.
std::string generatePassword(const RandomBelow& randomBelow);

// Random numbers from the operating system's generator.
RandomBelow systemRandom();

} // namespace signs
