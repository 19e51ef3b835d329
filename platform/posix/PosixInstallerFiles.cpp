#include "PosixInstallerFiles.h"

#include "PosixFileStore.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// "[name]" gives the section's name.
std::optional<std::string> sectionName(const std::string& line)
{
    const std::string text = trimmed(line);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
        return std::nullopt;
    }
    return trimmed(text.substr(1, text.size() - 2));
}

// The key of a "key=value" line (or of a line without '='); nothing for blank lines and comments.
std::optional<std::string> keyName(const std::string& line)
{
    const std::string text = trimmed(line);
    if (text.empty() || text.front() == ';') {
        return std::nullopt;
    }
    return trimmed(text.substr(0, text.find('=')));
}

// The key a reader finds in the line, comments included, so a written line matches itself.
std::string lineKey(const std::string& line)
{
    return lowerCase(trimmed(line.substr(0, line.find('='))));
}

bool holdsLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// A file or folder that has no write permission bit counts as read-only, even for root.
bool writable(const std::string& path)
{
    struct stat info
    {};
    return stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           access(path.c_str(), W_OK) == 0;
}

std::string textOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

std::string PosixInstallerFiles::currentDirectory() const
{
    std::error_code error;
    const auto path = std::filesystem::current_path(error);
    return error ? std::string(".") : path.string();
}

std::vector<std::string> PosixInstallerFiles::findFiles(const std::string& folder,
                                                        const std::string& pattern) const
{
    const std::string suffix = lowerCase(pattern.rfind('*', 0) == 0 ? pattern.substr(1) : pattern);
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) {
            continue;
        }
        const std::string name = entry.path().filename().string();
        const std::string lower = lowerCase(name);
        if (lower.size() >= suffix.size() &&
            lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool PosixInstallerFiles::copyFile(const std::string& from, const std::string& to, bool failIfExists)
{
    if (failIfExists && std::filesystem::exists(to)) {
        return false;
    }
    const int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        return false;
    }
    posix::AtomicFileWriter destination(to);
    bool ok = destination.isOpen();
    std::array<char, 65536> buffer{};
    while (ok) {
        const ssize_t got = read(source, buffer.data(), buffer.size());
        if (got == 0) {
            break;
        }
        ok = got > 0 && destination.write(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
    close(source);
    if (!ok || !destination.commitUnsynced()) {
        return false;
    }
    unsyncedFolders_.insert(std::filesystem::path(to).parent_path().string());
    return true;
}

bool PosixInstallerFiles::syncCopies()
{
    bool synced = true;
    for (const std::string& folder : unsyncedFolders_) {
        const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        synced = fd >= 0 && syncfs(fd) == 0 && synced;
        if (fd >= 0) {
            close(fd);
        }
    }
    unsyncedFolders_.clear();
    return synced;
}

bool PosixInstallerFiles::deleteFile(const std::string& path)
{
    return unlink(path.c_str()) == 0;
}

std::string IniProfileFiles::pathOf(const std::string& file) const
{
    return file.find('/') == std::string::npos ? systemFolder_ + "/" + file : file;
}

IniProfileFiles::~IniProfileFiles()
{
    while (!open_.empty()) {
        flush(open_.begin()->first);
    }
}

std::vector<std::string> IniProfileFiles::keysOf(const std::string& file, const std::string& section)
{
    const std::string path = pathOf(file);
    const auto loaded = open_.find(path);
    std::vector<std::string> lines;
    if (loaded != open_.end()) {
        for (const Line& line : loaded->second.lines) {
            lines.push_back(line.text);
        }
    } else {
        lines = linesOf(textOf(path));
    }
    std::vector<std::string> keys;
    bool inside = false;
    for (const std::string& line : lines) {
        if (const auto name = sectionName(line)) {
            inside = lowerCase(*name) == lowerCase(section);
        } else if (inside) {
            if (const auto key = keyName(line)) {
                keys.push_back(*key);
            }
        }
    }
    return keys;
}

IniProfileFiles::Line IniProfileFiles::lineOf(std::string text)
{
    Line line;
    if (const auto name = sectionName(text)) {
        line.section = lowerCase(*name);
    } else if (!trimmed(text).empty()) {
        line.key = lineKey(text);
        line.isKey = keyName(text).has_value();
    }
    line.text = std::move(text);
    return line;
}

IniProfileFiles::Open* IniProfileFiles::acquire(const std::string& path)
{
    if (const auto loaded = open_.find(path); loaded != open_.end()) {
        return &loaded->second;
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    const int lockFd = posix::lockBeside(path);
    if (lockFd < 0) {
        return nullptr;
    }
    Open& file = open_[path];
    file.lockFd = lockFd;
    for (std::string& text : linesOf(textOf(path))) {
        file.lines.push_back(lineOf(std::move(text)));
    }
    return &file;
}

bool IniProfileFiles::writeString(const std::string& file, const std::string& section, const std::string& key,
                                  const std::string& value)
{
    // A line break would add a line, or a whole section, of the caller's making.
    if (holdsLineBreak(section) || holdsLineBreak(key) || holdsLineBreak(value)) {
        return false;
    }
    const std::string path = pathOf(file);
    Open* open = acquire(path);
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (open == nullptr || !writable(folder) || (std::filesystem::exists(path) && !writable(path))) {
        if (open != nullptr && !open->changed) {
            flush(file);
        }
        return false;
    }
    std::vector<Line>& lines = open->lines;
    const Line entry = lineOf(key + "=" + value);
    const std::string wantedSection = lowerCase(section);

    const auto header = std::find_if(lines.begin(), lines.end(),
                                     [&](const Line& line) { return line.section == wantedSection; });
    if (header == lines.end()) {
        lines.push_back(lineOf("[" + section + "]"));
        lines.push_back(entry);
    } else {
        // Replace the key where it stands, or add it after the section's last key. Keys are compared as
        // they read back, so a key that reads back trimmed or cut still finds its own line.
        auto lastKey = header;
        auto at = std::next(header);
        for (; at != lines.end() && !at->section; ++at) {
            if (!at->key.empty() && at->key == entry.key) {
                *at = entry;
                break;
            }
            if (at->isKey) {
                lastKey = at;
            }
        }
        if (at == lines.end() || at->section) {
            lines.insert(std::next(lastKey), entry);
        }
    }
    open->changed = true;
    return true;
}

bool IniProfileFiles::flush(const std::string& file)
{
    const std::string path = pathOf(file);
    const auto loaded = open_.find(path);
    if (loaded == open_.end()) {
        return true;
    }
    bool stored = true;
    if (loaded->second.changed) {
        std::string text;
        for (const Line& line : loaded->second.lines) {
            text += line.text + "\n";
        }
        posix::AtomicFileWriter writer(path);
        stored = writer.write(text) && writer.commit();
    }
    close(loaded->second.lockFd); // lets the next writer in
    open_.erase(loaded);
    return stored;
}

MessageAnswer TerminalMessageBoxes::show(const std::string& text, const std::string& title, MessageButtons,
                                         MessageIcon)
{
    std::string body = text;
    for (std::size_t at = body.find("\r\n"); at != std::string::npos; at = body.find("\r\n", at)) {
        body.erase(at, 1);
    }
    (void)std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
    return MessageAnswer::Ok;
}

} // namespace platform
