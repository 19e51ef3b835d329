/*
 * Wraps the system registry behind small integer keys. openKey opens a handle under the
 * current-user or local-machine root and files it in open_ under the next number. Every other call
 * looks that number up through handleOf and fails when it is not open. closeKey and the destructor
 * close the handles. next_ only counts up, so a closed key's number is not handed out again by the
 * same object.
 */
#include "Win32Registry.h"

#include <vector>

#include <windows.h>

namespace platform::win32 {

Win32Registry::~Win32Registry()
{
    for (const auto& [key, handle] : open_) {
        RegCloseKey(static_cast<HKEY>(handle));
    }
}

void* Win32Registry::handleOf(RegistryKey key) const
{
    const auto found = open_.find(key);
    return found == open_.end() ? nullptr : found->second;
}

std::optional<RegistryKey> Win32Registry::openKey(RegistryRoot root, const std::string& subKey)
{
    const HKEY base = root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    HKEY handle = nullptr;
    // Full access lets the one handle serve reads, writes, deletes and flushes.
    if (RegOpenKeyExA(base, subKey.c_str(), 0, KEY_ALL_ACCESS, &handle) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    const RegistryKey key = next_++;
    open_.emplace(key, handle);
    return key;
}

void Win32Registry::closeKey(RegistryKey key)
{
    if (const auto found = open_.find(key); found != open_.end()) {
        RegCloseKey(static_cast<HKEY>(found->second));
        open_.erase(found);
    }
}

std::optional<std::string> Win32Registry::queryValue(RegistryKey key, const std::string& name,
                                                     std::size_t capacity)
{
    const auto handle = static_cast<HKEY>(handleOf(key));
    if (handle == nullptr) {
        return std::nullopt;
    }
    // Asks for the size first, as the stored text may lack its NUL; the value may change in between.
    for (;;) {
        DWORD type = REG_NONE;
        DWORD size = 0;
        if (RegQueryValueExA(handle, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        // The buffer is one byte larger than the reported size; got comes back as the bytes
        // actually stored, and only those become the text.
        std::vector<BYTE> data(size + 1u);
        DWORD got = static_cast<DWORD>(data.size());
        const LSTATUS status = RegQueryValueExA(handle, name.c_str(), nullptr, &type, data.data(), &got);
        // The value grew after its size was asked, so the size is asked again.
        if (status == ERROR_MORE_DATA) {
            continue;
        }
        if (status != ERROR_SUCCESS) {
            return std::nullopt;
        }
        std::string text(reinterpret_cast<const char*>(data.data()), got);
        const bool isText = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
        // Only one trailing NUL of a text type is dropped: a REG_MULTI_SZ keeps the NULs between
        // its strings, and other types keep every byte.
        if (isText && !text.empty() && text.back() == '\0') {
            text.pop_back();
        }
        // The text must fit with a terminating NUL: "abc" needs a capacity of 4 and fails with 3.
        return text.size() + 1 <= capacity ? std::optional(text) : std::nullopt;
    }
}

bool Win32Registry::setValue(RegistryKey key, const std::string& name, const std::string& data)
{
    const auto handle = static_cast<HKEY>(handleOf(key));
    // The data is stored as REG_SZ with its NUL, data.size() + 1 bytes.
    return handle != nullptr &&
           RegSetValueExA(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>(data.size() + 1)) == ERROR_SUCCESS;
}

bool Win32Registry::deleteValue(RegistryKey key, const std::string& name)
{
    const auto handle = static_cast<HKEY>(handleOf(key));
    return handle != nullptr && RegDeleteValueA(handle, name.c_str()) == ERROR_SUCCESS;
}

bool Win32Registry::flush(RegistryKey key)
{
    const auto handle = static_cast<HKEY>(handleOf(key));
    return handle != nullptr && RegFlushKey(handle) == ERROR_SUCCESS;
}

} // namespace platform::win32
