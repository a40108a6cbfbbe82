/*
 * Gives a test its own scratch directory, and helpers that read and write whole files in binary
 * mode so that the bytes come through unchanged.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qv::test {

// A fresh directory per test, removed with everything in it.
class TempDir {
public:
    TempDir() {
        // mkdtemp fills in the X characters in place, so it needs a writable string. On failure
        // the path is left empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-platform-XXXXXX");
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteWhole(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace qv::test
