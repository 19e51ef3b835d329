/*
 * Draws 200 passwords from a seeded engine, sorts each byte into a character class and checks the
 * counts the deployment's form asks for.
 */
#include "Password.h"

#include <cctype>
#include <random>

#include <gtest/gtest.h>

namespace signs {
namespace {

TEST(GeneratePassword, HasTheDeploymentsForm)
{
    // A fixed seed makes every run of the test see the same passwords.
    std::mt19937 engine(7);
    const RandomBelow random = [&engine](std::uint32_t bound) {
        return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(engine);
    };
    std::string previous;
    for (int run = 0; run < 200; ++run) {
        const std::string password = generatePassword(random);
        int capitals = 0, small = 0, digits = 0, punctuation = 0, arabic = 0, characters = 0;
        // characters grows once per pass, and an Arabic letter's second byte is skipped inside the
        // pass, so the letter counts as one character.
        for (std::size_t i = 0; i < password.size(); ++i, ++characters) {
            const auto c = static_cast<unsigned char>(password[i]);
            // U+0628 to U+063F encode with lead byte 0xD8, U+0640 to U+064A with 0xD9.
            if (c == 0xD8 || c == 0xD9) { // an Arabic letter takes two bytes
                ASSERT_LT(i + 1, password.size());
                ++arabic;
                ++i;
            } else if (std::isupper(c)) {
                ++capitals;
            } else if (std::islower(c)) {
                ++small;
            } else if (std::isdigit(c)) {
                ++digits;
            } else if (std::ispunct(c)) {
                ++punctuation;
            } else {
                FAIL() << "unexpected byte " << int(c);
            }
        }
        EXPECT_EQ(characters, 18);
        EXPECT_EQ(capitals, 4);
        EXPECT_EQ(small, 4);
        EXPECT_EQ(digits, 8);
        EXPECT_EQ(punctuation, 1);
        EXPECT_EQ(arabic, 1);
        // Each password must differ from the one before it.
        EXPECT_NE(password, previous);
        previous = password;
    }
}

} // namespace
} // namespace signs
