#include "FontconfigResources.h"

#include <filesystem>

#include <fontconfig/fontconfig.h>

namespace platform {
namespace {

const FcChar8* text(const std::string& value)
{
    return reinterpret_cast<const FcChar8*>(value.c_str());
}

} // namespace

int FontconfigResources::addFontResource(const std::string& path)
{
    changedFolders_.insert(std::filesystem::path(path).parent_path().string());
    return FcConfigAppFontAddFile(FcConfigGetCurrent(), text(path)) == FcTrue ? 1 : 0;
}

void FontconfigResources::postFontChange()
{
    FcConfig* config = FcConfigGetCurrent();
    for (const std::string& folder : changedFolders_) {
        if (FcCache* cache = FcDirCacheRescan(text(folder), config)) {
            FcDirCacheUnload(cache);
        }
    }
    FcConfigUptoDate(config);
}

} // namespace platform
