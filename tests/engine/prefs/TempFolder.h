/*
 * Makes a uniquely named folder for a test and deletes it with all its contents when the object
 * goes out of scope. Tests build paths with operator/, move raw bytes through the static helpers
 * and count entries by name prefix.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace Kestrune::Engine::Testing {

// A fresh folder under the system temp folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the six X characters in place, so it needs this writable string, and
        // m_Path may be set only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_Path = pattern;
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    // A copy would delete the same folder when it died, while the other object still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::filesystem::path operator/(const std::string& name) const { return m_Path / name; }

    static void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string ReadBytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Files in the folder whose name starts with `prefix`.
    int CountStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_Path))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) ++n;
        return n;
    }

private:
    std::filesystem::path m_Path;
};

}  // namespace Kestrune::Engine::Testing
