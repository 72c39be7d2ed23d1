/*
 * Points the process-wide data folder at a uniquely named path under the system temp directory for
 * the lifetime of one object. The constructor remembers the previous folder, and the destructor
 * puts it back before deleting its own tree. Nested objects work as long as they are destroyed in
 * reverse order of creation. The readers let a test inspect what the code under test left on disk.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/DeviceInfo.h"

namespace Kestrune::TestSupport {

// A fresh data folder for one test, removed afterwards.
class TempDataDir {
public:
    TempDataDir() : m_Previous(Platform::DeviceInfo::DataDir()) {
        std::random_device rd;
        m_Path = std::filesystem::temp_directory_path() / ("kestrune-services-" + std::to_string(rd()) + "-" +
                                                           std::to_string(rd()));
        Platform::DeviceInfo::SetDataDir(m_Path);
    }
    ~TempDataDir() {
        Platform::DeviceInfo::SetDataDir(m_Previous);  // later tests keep the folder they had
        std::error_code ec;
        // The error code overload keeps a failed delete from throwing out of the destructor.
        std::filesystem::remove_all(m_Path, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }

    // Lists names in no fixed order, so sort before comparing several; a folder that cannot be
    // opened gives an empty list.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(m_Path, ec))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // A missing file reads as an empty string, the same as an empty one.
    std::string Read(const std::string& name) const {
        std::ifstream in(m_Path / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::vector<nlohmann::ordered_json> ReadJsonLines(const std::string& name) const {
        std::vector<nlohmann::ordered_json> lines;
        std::istringstream in(Read(name));
        // A blank or malformed line makes parse throw, which fails the test.
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }

private:
    std::filesystem::path m_Previous;
    std::filesystem::path m_Path;
};

}  // namespace Kestrune::TestSupport
