/*
 * Answers each query afresh from gethostname, uname, the environment or compile-time platform
 * macros, with a fallback when the system call or variable gives nothing.
 */
#include "platform/DeviceInfo.h"

#include <cstdlib>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/utsname.h>
#include <unistd.h>
#endif

namespace Kestrune::Platform {
std::string DeviceInfo::DeviceName() {
#if defined(__unix__) || defined(__APPLE__)
    char buf[256] = {};
    // The last byte stays zero, so a name cut to fit still ends properly.
    if (gethostname(buf, sizeof buf - 1) == 0) return buf;
#endif
    return {};
}

std::string DeviceInfo::DeviceModel() {
#if defined(__unix__) || defined(__APPLE__)
    utsname u{};
    if (uname(&u) == 0) return std::string(u.machine);
#endif
    return "unknown";
}

std::string DeviceInfo::OperatingSystem() {
#if defined(__unix__) || defined(__APPLE__)
    utsname u{};
    if (uname(&u) == 0) return std::string(u.sysname) + " " + u.release;
#endif
    return PlatformName();
}

// Android compilers define __linux__ too, so Android must be tested first.
std::string DeviceInfo::PlatformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__linux__)
    return "Linux";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#else
    return "Unknown";
#endif
}

std::filesystem::path DeviceInfo::DefaultDataDir() {
    // An empty variable counts as unset: with only HOME=/h the folder is /h/.local/share/kestrune.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "kestrune";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "kestrune";
    // Without either variable, the folder depends on where the program was started.
    return std::filesystem::current_path() / "kestrune-data";
}

}  // namespace Kestrune::Platform
