/*
 * Makes a uniquely named folder under the system's temporary directory on construction and deletes
 * it on destruction. Entering it changes the current folder of the whole process, so nested
 * instances must end in reverse order. Write and Read work on paths under the stored one, entered
 * or not.
 */
#pragma once
// A fresh folder for one test; optionally made the current folder, as the
// programs run inside the game folder. Removed with everything in it.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform::testing {

class ScopedTempDir {
public:
    explicit ScopedTempDir(bool enter = false) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "varnok-test-XXXXXX").string();
        // mkdtemp fills in the X's in place, so the template must be a writable string. On failure
        // path_ stays empty, and nothing is entered or removed.
        char* made = ::mkdtemp(tmpl.data());
        path_ = made ? made : "";
        if (enter && !path_.empty()) {
            previous_ = std::filesystem::current_path().string();
            std::filesystem::current_path(path_);
        }
    }
    ~ScopedTempDir() {
        std::error_code ec;
        // Goes back first, so that the process does not stay in a deleted folder; with ec,
        // filesystem errors do not throw out of the destructor.
        if (!previous_.empty()) std::filesystem::current_path(previous_, ec);
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    void Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::path p = std::filesystem::path(path_) / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(std::filesystem::path(path_) / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
    std::string previous_;
};

}  // namespace platform::testing
