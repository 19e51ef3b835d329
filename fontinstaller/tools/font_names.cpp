// Prints what the font reader makes of each font file, one line per file, for comparison with other
// readers and for timing: path, names result, family and full name in hex, code pages result, ranges.

#include "fontinstaller/FontReader.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string hex(const std::string& bytes)
{
    std::string out;
    char digits[3];
    for (const unsigned char c : bytes) {
        (void)std::snprintf(digits, sizeof digits, "%02x", c);
        out += digits;
    }
    return out;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool timeOnly = argc > 1 && std::strcmp(argv[1], "--time") == 0;
    const auto start = std::chrono::steady_clock::now();
    int fonts = 0;
    for (int i = timeOnly ? 2 : 1; i < argc; ++i) {
        const std::string path = argv[i];
        std::string family;
        std::string fullName;
        std::uint32_t range1 = 0;
        std::uint32_t range2 = 0;
        const int names = fontinstaller::GetFontNames(&path, &family, &fullName, 256);
        const int codePages = fontinstaller::GetFontCodePages(&path, &range1, &range2);
        ++fonts;
        if (!timeOnly) {
            std::printf("%s\t%d\t%s\t%s\t%d\t%08x\t%08x\n", path.c_str(), names,
                        names == 0 ? hex(family).c_str() : "", names == 0 ? hex(fullName).c_str() : "",
                        codePages, range1, range2);
        }
    }
    if (timeOnly) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%d fonts in %.3f s\n", fonts, seconds);
    }
    return 0;
}
