#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class RegistryRoot
{
    CurrentUser,
    LocalMachine,
};

using RegistryKey = std::uint32_t;

// A hierarchical store of keys and text values. Key paths use '\' between their parts; key and value
// names are matched without regard to case.
class Registry
{
public:
    virtual ~Registry() = default;

    // Opens an existing key with full access; nothing when it is missing or may not be changed.
    virtual std::optional<RegistryKey> openKey(RegistryRoot root, const std::string& subKey) = 0;
    // Closing a hive's last open key stores its changes.
    virtual void closeKey(RegistryKey key) = 0;
    // A value's data, whatever its type; nothing when there is no such value or the data with its
    // terminating NUL does not fit `capacity` bytes.
    virtual std::optional<std::string> queryValue(RegistryKey key, const std::string& name,
                                                  std::size_t capacity) = 0;
    // Creates or replaces a text value.
    virtual bool setValue(RegistryKey key, const std::string& name, const std::string& data) = 0;
    virtual bool deleteValue(RegistryKey key, const std::string& name) = 0;
    // Stores the changes made to the key's hive now; false when they cannot be stored.
    virtual bool flush(RegistryKey key) = 0;
};

} // namespace platform
