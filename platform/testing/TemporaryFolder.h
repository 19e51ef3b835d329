#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace platform::testing {

// A new, empty folder under the system's temporary folder, removed with all it holds (read-only parts
// included) when the object goes. path() is empty when the folder could not be made.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const std::string& prefix)
    {
        // As mkdtemp does, portably: a new folder of six random letters, for its owner only.
        namespace fs = std::filesystem;
        static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        std::error_code error;
        const fs::path base = fs::temp_directory_path(error);
        if (error) {
            return;
        }
        std::mt19937 random(std::random_device{}());
        std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = prefix + "-";
            for (int i = 0; i < 6; ++i) {
                name += letters[pick(random)];
            }
            const fs::path candidate = base / name;
            if (fs::create_directory(candidate, error)) {
                fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace, error);
                path_ = candidate.string();
                return;
            }
            if (error) {
                return;
            }
        }
    }
    ~TemporaryFolder()
    {
        if (path_.empty()) {
            return;
        }
        namespace fs = std::filesystem;
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto it = fs::recursive_directory_iterator(path_, ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace platform::testing
