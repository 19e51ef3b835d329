#pragma once

#include "platform/Registry.h"

#include <map>

namespace platform::win32 {

// The system registry through the ANSI functions, as the names and data the logic passes are in the
// system's code page. The port's keys are small numbers standing for the open handles.
class Win32Registry final : public Registry
{
public:
    Win32Registry() = default;
    ~Win32Registry() override; // closes the keys left open
    Win32Registry(const Win32Registry&) = delete;
    Win32Registry& operator=(const Win32Registry&) = delete;

    std::optional<RegistryKey> openKey(RegistryRoot root, const std::string& subKey) override;
    void closeKey(RegistryKey key) override;
    std::optional<std::string> queryValue(RegistryKey key, const std::string& name,
                                          std::size_t capacity) override;
    bool setValue(RegistryKey key, const std::string& name, const std::string& data) override;
    bool deleteValue(RegistryKey key, const std::string& name) override;
    bool flush(RegistryKey key) override;

private:
    void* handleOf(RegistryKey key) const; // an HKEY, or null when the key is not open

    std::map<RegistryKey, void*> open_;
    RegistryKey next_ = 1;
};

} // namespace platform::win32
