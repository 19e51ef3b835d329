// Fuzz entry point of the font reader: any bytes as a font file. Built with libFuzzer by
// scripts/fuzz-font-reader.sh, and as an ordinary test that replays the stored inputs in fuzz/corpus.

#include "fontinstaller/FontReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fontinstaller::MemoryFontSource file({data, size});
    const std::unique_ptr<fontinstaller::FontFile> font = fontinstaller::LoadFontFile(file);
    if (font) {
        std::string name;
        fontinstaller::FindFontName(*font, 1, name, 256);
        fontinstaller::FindFontName(*font, 4, name, 256);
        std::uint32_t range1 = 0;
        std::uint32_t range2 = 0;
        fontinstaller::FindCodePages(*font, range1, range2);
    }
    return 0;
}
