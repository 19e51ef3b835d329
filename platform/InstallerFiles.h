#pragma once

#include <string>
#include <vector>

namespace platform {

// Files as the font installer uses them.
class InstallerFiles
{
public:
    virtual ~InstallerFiles() = default;

    // The character between the parts of a path.
    virtual char separator() const = 0;
    virtual std::string currentDirectory() const = 0;
    // Names (without folder) of the regular files in `folder` that match `pattern` ("*.ttf": ending in
    // ".ttf" in any letter case). Windows gives them in the order of its search, so the fonts installed
    // before a failed copy are those its own installers would have installed; POSIX, by name.
    virtual std::vector<std::string> findFiles(const std::string& folder,
                                               const std::string& pattern) const = 0;
    // Copies a whole file, or nothing of it; false when it cannot. The copy is safe on disk only once
    // syncCopies() has returned true.
    virtual bool copyFile(const std::string& from, const std::string& to, bool failIfExists) = 0;
    // Puts every copy made so far safely on disk; false when it cannot. One sync for all the copies of a
    // run costs what one copy's own sync would.
    virtual bool syncCopies() = 0;
    virtual bool deleteFile(const std::string& path) = 0;
};

// Profile files: "[section]" headers and "key=value" lines, sections and keys matched without regard to
// case. A file named without a folder lives in the system's own folder ("win.ini").
class ProfileFiles
{
public:
    virtual ~ProfileFiles() = default;

    // Every key of the section, in file order; empty when the file or section is missing.
    virtual std::vector<std::string> keysOf(const std::string& file, const std::string& section) = 0;
    // Creates the file and section as needed and replaces the key's value; false when the file cannot be
    // written or the text would not read back as one line. Other writers wait until the file is flushed.
    virtual bool writeString(const std::string& file, const std::string& section, const std::string& key,
                             const std::string& value) = 0;
    // Stores what writeString changed in the file and lets other writers at it; false when it cannot.
    virtual bool flush(const std::string& file) = 0;
};

// The system's set of installed fonts.
class FontResources
{
public:
    virtual ~FontResources() = default;

    // Makes the font file available to programs; the number of fonts it added.
    virtual int addFontResource(const std::string& path) = 0;
    // Tells every program that the set of fonts has changed; does not wait for them.
    virtual void postFontChange() = 0;
};

} // namespace platform
