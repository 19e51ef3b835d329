#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace platform {

// One running program per settings file. The first start claims the file for as long as its process
// lives, however it ends; a later start finds the claim held and asks its holder to come to the front.
// One object serves one process, and holds at most one claim, given up when the object goes.
class SingleInstance
{
public:
    virtual ~SingleInstance() = default;

    // Claims the settings file for this process. False when another process, or another object, holds it.
    virtual bool claim(const std::string& settingsFile) = 0;
    // Once claimed: each later start's request runs `toFront` on the thread of the event loop. Set it once
    // the loop and the window are there; requests that came before wait for it.
    virtual void whenAskedToFront(std::function<void()> toFront) = 0;
    // Asks the holder of the claim to bring its window to the front; false when no holder takes the request.
    virtual bool askHolderToFront(const std::string& settingsFile) = 0;
    // Whether the settings file is claimed, without keeping a claim.
    virtual bool isClaimed(const std::string& settingsFile) = 0;
};

// The name both systems give a claim: a hash of the settings file's canonical path, which may be longer
// than a system's names allow. FNV-1a: stable across builds and systems, unlike std::hash.
inline std::string singleInstanceName(const std::string& canonicalPath)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : canonicalPath) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3ULL;
    }
    char name[32];
    (void)std::snprintf(name, sizeof name, "lumeno-%016llx", static_cast<unsigned long long>(hash));
    return name;
}

} // namespace platform
