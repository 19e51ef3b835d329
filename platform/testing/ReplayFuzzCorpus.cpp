// Replays every stored input of a fuzz target through its entry point, so the target keeps working between
// fuzz runs. Built into each target's replay test with FUZZ_CORPUS (the folder) and FUZZ_TARGET (a name).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(FUZZ_TARGET, ReplaysTheStoredInputs)
{
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  0)
            << entry.path();
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}
