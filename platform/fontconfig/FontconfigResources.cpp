#include "FontconfigResources.h"

#include <filesystem>

#include <fontconfig/fontconfig.h>

namespace platform::fontconfig {
namespace {

const FcChar8* text(const std::string& value)
{
    return reinterpret_cast<const FcChar8*>(value.c_str());
}

} // namespace

int FontconfigResources::addFontResource(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return 0;
    }
    changedFolders_.insert(std::filesystem::path(path).parent_path().string());
    return 1; // a TrueType file holds one font
}

void FontconfigResources::postFontChange()
{
    if (changedFolders_.empty()) {
        return;
    }
    // The configuration says where caches go; the fonts of every other folder need not be loaded.
    FcConfig* config = FcInitLoadConfig();
    if (config == nullptr) {
        return;
    }
    for (const std::string& folder : changedFolders_) {
        if (FcCache* cache = FcDirCacheRescan(text(folder), config)) {
            FcDirCacheUnload(cache);
        }
    }
    FcConfigDestroy(config);
}

} // namespace platform::fontconfig
