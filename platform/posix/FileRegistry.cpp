/*
 * Keeps a registry as one REGEDIT4 text file per hive under folder_, holding nothing in memory but
 * the open handles. Each query or edit reloads the hive with load, and each edit rewrites the
 * whole file through save and PosixFileStore::replaceWhole. Key paths and value names match
 * without regard to case, while the spelling first seen is what gets written back. A handle is the
 * 1-based position of an OpenKey in open_; closing only marks it, so numbers are never reused.
 * createOnFirstUse seeds the hive files that are missing, before the first openKey.
 */
#include "FileRegistry.h"

#include "PosixFileStore.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kNtFonts = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    return lowerCase(a) == lowerCase(b);
}

// Puts a backslash before each backslash and double quote, the inverse of unquoted: the text a"b
// is written as "a\"b" with its quotes.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// Reads a quoted text starting at `pos`; nothing when it is not one.
std::optional<std::string> unquoted(const std::string& line, std::size_t& pos)
{
    // Leaves pos just past the closing quote so the caller can test for '=' next; a backslash
    // takes the following character literally.
    if (pos >= line.size() || line[pos] != '"') {
        return std::nullopt;
    }
    std::string out;
    for (++pos; pos < line.size(); ++pos) {
        // A backslash as the last character falls through to the plain branch, and the line then
        // ends with no closing quote, so it yields nothing.
        if (line[pos] == '\\' && pos + 1 < line.size()) {
            out += line[++pos];
        } else if (line[pos] == '"') {
            ++pos;
            return out;
        } else {
            out += line[pos];
        }
    }
    return std::nullopt;
}

// A file or folder that has no write permission bit counts as read-only, even for root.
bool writable(const std::string& path)
{
    struct stat info
    {};
    if (stat(path.c_str(), &info) != 0) {
        return false;
    }
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && access(path.c_str(), W_OK) == 0;
}

} // namespace

FileRegistry::FileRegistry(std::string folder, std::string userFontsFolder)
    : folder_(std::move(folder)), userFontsFolder_(std::move(userFontsFolder))
{}

std::string FileRegistry::hiveName(RegistryRoot root)
{
    return root == RegistryRoot::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

std::string FileRegistry::hivePath(RegistryRoot root) const
{
    return folder_ + "/" + hiveName(root) + ".reg";
}

FileRegistry::Hive FileRegistry::load(RegistryRoot root) const
{
    Hive hive;
    // A missing or unreadable hive file gives empty bytes, since the status is not checked, so the
    // hive loads as empty instead of failing.
    const FileContents contents = PosixFileStore().readWhole(hivePath(root));
    std::istringstream lines(contents.bytes);
    const std::string prefix = "[" + hiveName(root) + "\\";
    Key* current = nullptr;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // rfind(prefix, 0) matches only at the start and only on a non-empty line, so back() is
        // never reached on an empty one. A header without the subkey prefix, such as a bare hive
        // name, doesn't match and leaves current on the previous key.
        if (line.rfind(prefix, 0) == 0 && line.back() == ']') {
            const std::string path = line.substr(prefix.size(), line.size() - prefix.size() - 1);
            // Headers that differ only in case land on the same entry; the spelling of the last
            // one becomes the path.
            current = &hive[lowerCase(path)];
            current->path = path;
            continue;
        }
        std::size_t pos = 0;
        const auto name = unquoted(line, pos);
        if (current == nullptr || !name || pos >= line.size() || line[pos] != '=') {
            continue; // the header, blank lines, and values of other types
        }
        ++pos;
        // Only quoted string data is kept; a line with any other data is dropped here and is gone
        // after the next save.
        if (const auto data = unquoted(line, pos)) {
            current->values.emplace_back(*name, *data);
        }
    }
    return hive;
}

bool FileRegistry::save(RegistryRoot root, const Hive& hive) const
{
    // Keys are written in order of their lower-case path, since Hive is a std::map, whatever order
    // they were read or added in.
    std::string text = "REGEDIT4\n";
    for (const auto& [lower, key] : hive) {
        text += "\n[" + hiveName(root) + "\\" + key.path + "]\n";
        for (const auto& [name, data] : key.values) {
            text += quoted(name) + "=" + quoted(data) + "\n";
        }
    }
    return PosixFileStore().replaceWhole(hivePath(root), text);
}

void FileRegistry::createOnFirstUse()
{
    if (created_) {
        return;
    }
    // Set before the work, so a failure below is not retried by later calls on this object; hive
    // files that already exist are left as they are.
    created_ = true;
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    if (!std::filesystem::exists(hivePath(RegistryRoot::CurrentUser))) {
        std::filesystem::create_directories(userFontsFolder_, ignored);
        Hive user;
        Key& shellFolders = user[lowerCase(kShellFolders)];
        shellFolders.path = kShellFolders;
        shellFolders.values.emplace_back("Fonts", userFontsFolder_);
        save(RegistryRoot::CurrentUser, user);
    }
    if (!std::filesystem::exists(hivePath(RegistryRoot::LocalMachine))) {
        Hive machine;
        machine[lowerCase(kNtFonts)].path = kNtFonts;
        save(RegistryRoot::LocalMachine, machine);
    }
}

std::optional<RegistryKey> FileRegistry::openKey(RegistryRoot root, const std::string& subKey)
{
    createOnFirstUse();
    const Hive hive = load(root);
    // The folder must be writable as well, because save replaces the file through a new file made
    // in that folder.
    if (hive.count(lowerCase(subKey)) == 0 || !writable(hivePath(root)) || !writable(folder_)) {
        return std::nullopt;
    }
    // Each open appends an entry, even for a key already open; the handle is the new size, so the
    // first is 1 and 0 is never given out.
    open_.push_back({root, lowerCase(subKey)});
    return static_cast<RegistryKey>(open_.size());
}

void FileRegistry::closeKey(RegistryKey key)
{
    // Unknown handles are ignored; the entry stays in open_ so later handles keep their numbers.
    if (key >= 1 && key <= open_.size()) {
        open_[key - 1].open = false;
    }
}

FileRegistry::Key* FileRegistry::find(RegistryKey key, Hive& hive)
{
    // A closed handle finds nothing, and so does a key removed from the file since it was opened.
    if (key < 1 || key > open_.size() || !open_[key - 1].open) {
        return nullptr;
    }
    const auto found = hive.find(open_[key - 1].path);
    return found != hive.end() ? &found->second : nullptr;
}

std::optional<std::string> FileRegistry::queryValue(RegistryKey key, const std::string& name,
                                                    std::size_t capacity)
{
    // Checked here as well as in find, because the root is read from open_ before the hive can be
    // loaded.
    if (key < 1 || key > open_.size()) {
        return std::nullopt;
    }
    Hive hive = load(open_[key - 1].root);
    const Key* found = find(key, hive);
    if (found == nullptr) {
        return std::nullopt;
    }
    for (const auto& [valueName, data] : found->values) {
        if (equalsIgnoringCase(valueName, name)) {
            // capacity counts a terminating NUL: the 12 characters of Replaced.ttf need 13, and 12
            // gives nothing.
            return data.size() + 1 <= capacity ? std::optional(data) : std::nullopt;
        }
    }
    return std::nullopt;
}

bool FileRegistry::change(RegistryKey key, const std::function<bool(Key&)>& edit)
{
    if (key < 1 || key > open_.size()) {
        return false;
    }
    const RegistryRoot root = open_[key - 1].root;
    Hive hive = load(root);
    Key* found = find(key, hive);
    // The hive is saved only when the key is found and the edit reports a change; a failed save
    // returns false.
    return found != nullptr && edit(*found) && save(root, hive);
}

bool FileRegistry::setValue(RegistryKey key, const std::string& name, const std::string& data)
{
    return change(key, [&](Key& found) {
        // The first case-insensitive match keeps its spelling and takes the new data; with no
        // match the value is appended under name as given.
        const auto value = std::find_if(found.values.begin(), found.values.end(), [&](const auto& entry) {
            return equalsIgnoringCase(entry.first, name);
        });
        if (value != found.values.end()) {
            value->second = data;
        } else {
            found.values.emplace_back(name, data);
        }
        return true;
    });
}

bool FileRegistry::deleteValue(RegistryKey key, const std::string& name)
{
    return change(key, [&](Key& found) {
        // False when nothing matched, so change skips the save.
        return std::erase_if(found.values,
                             [&](const auto& entry) { return equalsIgnoringCase(entry.first, name); }) != 0;
    });
}

} // namespace platform
