#pragma once
#include <filesystem>
#include <string>

namespace Kestrune::Platform {

// Facts about the device the game runs on.
class DeviceInfo {
public:
    static std::string DeviceName();   // host name; may be empty
    static std::string DeviceModel();  // machine / OS model text
    static std::string OperatingSystem();
    static std::string PlatformName();  // "Linux", "Android", ...

    // The folder where player data lives: --data-dir when given, else the XDG data home.
    static const std::filesystem::path& DataDir();
    static void SetDataDir(std::filesystem::path dir);
    // Where player data lives when no folder was set: each platform's own place.
    static std::filesystem::path DefaultDataDir();
};

}  // namespace Kestrune::Platform
