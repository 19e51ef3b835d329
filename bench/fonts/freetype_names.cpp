// The yardstick for the font reader: the same names and code page ranges through FreeType
// (FT_Get_Sfnt_Name and the OS/2 table). Usage: freetype_names FONT... ; prints the time taken.

#include <chrono>
#include <cstdio>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H

namespace {

// The first Windows record in US English (low bytes), else the first Macintosh record in language 0.
bool findName(FT_Face face, FT_UShort nameId, std::string& out)
{
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (const auto& [platform, language] : {std::pair<FT_UShort, FT_UShort>{3, 0x0409}, {1, 0}}) {
        for (FT_UInt i = 0; i < count; ++i) {
            FT_SfntName name;
            if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.platform_id != platform || name.language_id != language ||
                name.name_id != nameId) {
                continue;
            }
            out.clear();
            if (platform == 3) {
                for (FT_UInt at = 0; at + 1 < name.string_len; at += 2) {
                    out += static_cast<char>(name.string[at + 1]);
                }
            } else {
                out.assign(reinterpret_cast<const char*>(name.string), name.string_len);
            }
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    int found = 0;
    for (int i = 1; i < argc; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, argv[i], 0, &face) != 0) {
            continue;
        }
        std::string family;
        std::string fullName;
        std::uint32_t ranges = 0;
        if (findName(face, 1, family) && findName(face, 4, fullName)) {
            ++found;
        }
        if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
            ranges = static_cast<std::uint32_t>(os2->ulCodePageRange1 ^ os2->ulCodePageRange2);
        }
        (void)ranges;
        FT_Done_Face(face);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d fonts in %.3f s (%d named)\n", argc - 1, seconds, found);
    FT_Done_FreeType(library);
    return 0;
}
