/*
 * Keeps each registry hive as a REGEDIT4 text file under folder_, parsed into sections of lines
 * that keep their original text, so lines it does not understand are written back unchanged.
 * acquire locks and loads a hive the first time it is needed, and makes it with default keys when
 * no file exists. openKey counts open keys per hive, and a handle is the one-based index of its
 * OpenKey slot in open_. setValue and deleteValue edit lines in memory and mark the hive changed.
 * store rewrites the whole file through AtomicFileWriter, either on flush or from release, which
 * runs after the last key closes and in the destructor.
 */
#include "PosixRegistry.h"

#include "FileHelpers.h"
#include "PosixFileStore.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace platform::posix {
namespace {

// Keys put into a newly made hive: the shell folders key for the current user and the fonts key
// for the local machine.
constexpr const char* kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kNtFonts = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

// Because both ranges are given, texts of different lengths are never equal.
bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Control characters are escaped so a value always stays on its one line.
std::string inQuotes(const std::string& text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A backslash in the text is doubled. A literal \n in a value is therefore written as \\n
        // and read back as a backslash and an n, not as a line break.
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Returns -1 for a character that is not a hex digit; letters count in either case.
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Reads a quoted text starting at `pos`; nothing when it is not one.
std::optional<std::string> unquoted(const std::string& line, std::size_t& pos)
{
    if (pos >= line.size() || line[pos] != '"') {
        return std::nullopt;
    }
    std::string out;
    for (++pos; pos < line.size(); ++pos) {
        // A backslash as the last character is not an escape; it falls through and is copied as
        // is.
        if (line[pos] == '\\' && pos + 1 < line.size()) {
            const char escaped = line[++pos];
            if (escaped == 'n') {
                out += '\n';
            } else if (escaped == 'r') {
                out += '\r';
            } else if (escaped == 'x' && pos + 2 < line.size() && hexDigit(line[pos + 1]) >= 0 &&
                       hexDigit(line[pos + 2]) >= 0) {
                out += static_cast<char>(hexDigit(line[pos + 1]) * 16 + hexDigit(line[pos + 2]));
                pos += 2;
            } else {
                out += escaped;
            }
        } else if (line[pos] == '"') {
            // pos is left just past the closing quote so that the caller can check what follows.
            ++pos;
            return out;
        } else {
            out += line[pos];
        }
    }
    // A text with no closing quote is not a value.
    return std::nullopt;
}

std::optional<std::string> readFile(const std::string& path)
{
    // Binary mode keeps any \r, so acquire can see which line ends the file uses.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

PosixRegistry::PosixRegistry(std::string folder, std::string userFontsFolder)
    : folder_(std::move(folder)), userFontsFolder_(std::move(userFontsFolder))
{}

// release erases the hive it stores and unlocks, so this loop ends once every loaded hive has been
// written back.
PosixRegistry::~PosixRegistry()
{
    while (!hives_.empty()) {
        release(hives_.begin()->first);
    }
}

std::string PosixRegistry::hiveName(RegistryRoot root)
{
    return root == RegistryRoot::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

std::string PosixRegistry::hivePath(RegistryRoot root) const
{
    return folder_ + "/" + hiveName(root) + ".reg";
}

// Locks the hive's file and loads it, making it on first use.
PosixRegistry::Hive* PosixRegistry::acquire(RegistryRoot root)
{
    // A loaded hive is reused without rereading the file, since its lock is still held.
    if (const auto loaded = hives_.find(root); loaded != hives_.end()) {
        return &loaded->second;
    }
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    const std::string path = hivePath(root);
    // A negative descriptor means the lock was not taken. The hive is then not loaded, and the
    // caller gets nullptr.
    const int lockFd = posix::lockBeside(path);
    if (lockFd < 0) {
        return nullptr;
    }
    Hive& hive = hives_[root];
    hive.lockFd = lockFd;

    std::optional<std::string> text = readFile(path);
    // Only a missing file gets default contents. A file that exists but cannot be read is parsed
    // as empty.
    const bool made = !text && !std::filesystem::exists(path, ignored);
    if (made) {
        const std::string keyPath = root == RegistryRoot::CurrentUser ? kShellFolders : kNtFonts;
        text = "REGEDIT4\n\n[" + hiveName(root) + "\\" + keyPath + "]\n";
        if (root == RegistryRoot::CurrentUser) {
            std::filesystem::create_directories(userFontsFolder_, ignored);
            *text += inQuotes("Fonts") + "=" + inQuotes(userFontsFolder_) + "\n";
        }
    }
    std::istringstream lines(text.value_or(""));
    const std::string prefix = "[" + hiveName(root) + "\\";
    // The first section has no header; it holds everything before the first key line, such as
    // REGEDIT4 and blank lines.
    hive.sections.emplace_back();
    bool first = true;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            // The line end is taken from the first line alone: \r\n when that line ends in \r,
            // otherwise the default \n.
            hive.lineEnd = first ? "\r\n" : hive.lineEnd;
        }
        first = false;
        if (!line.empty() && line.front() == '[' && line.back() == ']') {
            Section& section = hive.sections.emplace_back();
            section.header = line;
            // Only keys under this hive get a path; for example, [HKEY_LOCAL_MACHINE\SOFTWARE\X]
            // gives software\x. A header such as [HKEY_LOCAL_MACHINE], or a key of another hive,
            // stays without a path and can never be opened.
            if (line.rfind(prefix, 0) == 0) {
                section.path = lowerCase(line.substr(prefix.size(), line.size() - prefix.size() - 1));
            }
            continue;
        }
        Line& entry = hive.sections.back().lines.emplace_back();
        entry.text = line;
        std::size_t pos = 0;
        auto name = unquoted(line, pos);
        if (!name || pos >= line.size() || line[pos] != '=') {
            continue; // kept as it is: blank lines, comments, defaults and values of other types
        }
        ++pos;
        // A name and data are recorded only when the line is exactly two quoted texts joined by =.
        // A trailing comment or a dword value leaves the line as text only.
        if (auto data = unquoted(line, pos); data && pos == line.size()) {
            entry.name = std::move(name);
            entry.data = std::move(*data);
        }
    }
    // A new hive is written at once, so its file exists even before any value is set.
    if (made) {
        hive.changed = true;
        store(root, hive);
    }
    return &hive;
}

void PosixRegistry::release(RegistryRoot root)
{
    const auto loaded = hives_.find(root);
    if (loaded == hives_.end()) {
        return;
    }
    // The hive is written before its lock is closed, so a process waiting on the lock loads the
    // new text.
    store(root, loaded->second);
    close(loaded->second.lockFd); // lets the next writer in
    hives_.erase(loaded);
}

bool PosixRegistry::store(RegistryRoot root, Hive& hive) const
{
    // A hive that has not changed is not written at all.
    if (!hive.changed) {
        return true;
    }
    std::string text;
    for (const Section& section : hive.sections) {
        // The headerless first section contributes only its lines. Every line, the last included,
        // ends with the hive's line end.
        if (!section.header.empty()) {
            text += section.header + hive.lineEnd;
        }
        for (const Line& line : section.lines) {
            text += line.text + hive.lineEnd;
        }
    }
    posix::AtomicFileWriter writer(hivePath(root));
    if (!writer.write(text) || !writer.commit()) {
        return false;
    }
    // On failure changed stays set, so a later flush or release tries again.
    hive.changed = false;
    return true;
}

std::optional<RegistryKey> PosixRegistry::openKey(RegistryRoot root, const std::string& subKey)
{
    Hive* hive = acquire(root);
    if (hive == nullptr) {
        return std::nullopt;
    }
    const std::string path = lowerCase(subKey);
    const bool exists = std::any_of(hive->sections.begin(), hive->sections.end(),
                                    [&](const Section& section) { return section.path == path; });
    // The key must already exist; opening never creates one. Both the file and its folder must be
    // writable, because store writes a new file beside the old one.
    if (!exists || !writable(hivePath(root)) || !writable(folder_)) {
        // If no other key is open, the hive is released at once, so a failed open holds no lock.
        if (hive->openKeys == 0) {
            release(root);
        }
        return std::nullopt;
    }
    ++hive->openKeys;
    open_.push_back({root, path});
    // Handles are one-based indices into open_. Slots are never removed, so a closed handle is
    // never reused.
    return static_cast<RegistryKey>(open_.size());
}

void PosixRegistry::closeKey(RegistryKey key)
{
    // Invalid or already closed handles are ignored, so closing twice cannot decrement openKeys
    // twice.
    if (key < 1 || key > open_.size() || !open_[key - 1].open) {
        return;
    }
    open_[key - 1].open = false;
    const RegistryRoot root = open_[key - 1].root;
    // Closing the hive's last key writes the hive and unlocks it.
    if (Hive* hive = &hives_.at(root); --hive->openKeys == 0) {
        release(root);
    }
}

PosixRegistry::Hive* PosixRegistry::hiveOf(RegistryKey key)
{
    if (key < 1 || key > open_.size() || !open_[key - 1].open) {
        return nullptr;
    }
    return &hives_.at(open_[key - 1].root);
}

PosixRegistry::Section* PosixRegistry::find(RegistryKey key)
{
    Hive* hive = hiveOf(key);
    if (hive == nullptr) {
        return nullptr;
    }
    const auto found =
        std::find_if(hive->sections.begin(), hive->sections.end(),
                     [&](const Section& section) { return section.path == open_[key - 1].path; });
    // The first section with the key's lower-case path is used.
    return found != hive->sections.end() ? &*found : nullptr;
}

std::optional<std::string> PosixRegistry::queryValue(RegistryKey key, const std::string& name,
                                                     std::size_t capacity)
{
    const Section* section = find(key);
    if (section == nullptr) {
        return std::nullopt;
    }
    for (const Line& line : section->lines) {
        if (line.name && equalsIgnoringCase(*line.name, name)) {
            // capacity counts a terminating NUL, so Replaced.ttf, which is 12 bytes, needs a
            // capacity of 13. A value that does not fit is reported like a missing one.
            return line.data.size() + 1 <= capacity ? std::optional(line.data) : std::nullopt;
        }
    }
    return std::nullopt;
}

bool PosixRegistry::setValue(RegistryKey key, const std::string& name, const std::string& data)
{
    Section* section = find(key);
    if (section == nullptr) {
        return false;
    }
    auto& lines = section->lines;
    const auto value = std::find_if(lines.begin(), lines.end(), [&](const Line& line) {
        return line.name && equalsIgnoringCase(*line.name, name);
    });
    if (value != lines.end()) {
        // An existing value keeps the case of its stored name; only its data changes.
        value->text = inQuotes(*value->name) + "=" + inQuotes(data);
        value->data = data;
    } else {
        // After the key's last line, before the blank lines that part it from the next key.
        auto end = lines.end();
        // For example, if the lines are "A"="1" followed by a blank line, the new value goes
        // between them, and the blank line still comes before the next key.
        while (end != lines.begin() && std::prev(end)->text.empty()) {
            --end;
        }
        lines.insert(end, {inQuotes(name) + "=" + inQuotes(data), name, data});
    }
    // Nothing is written to the file until flush or the last closeKey.
    hiveOf(key)->changed = true;
    return true;
}

bool PosixRegistry::deleteValue(RegistryKey key, const std::string& name)
{
    Section* section = find(key);
    // Every line with this name is removed; the result is false when there was none.
    if (section == nullptr || std::erase_if(section->lines, [&](const Line& line) {
                                  return line.name && equalsIgnoringCase(*line.name, name);
                              }) == 0) {
        return false;
    }
    hiveOf(key)->changed = true;
    return true;
}

bool PosixRegistry::flush(RegistryKey key)
{
    Hive* hive = hiveOf(key);
    // Returns false for a closed handle or a failed write.
    return hive != nullptr && store(open_[key - 1].root, *hive);
}

} // namespace platform::posix
