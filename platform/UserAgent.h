#pragma once
#include <string>
#include <string_view>

namespace Kestrune::Platform {

// The model and system texts of a device sign-in, read from a browser's user agent.
class UserAgent {
public:
    // "iPhone", "iPad", an Android phone's model ("Pixel 7"), else the browser ("Chrome 120").
    static std::string Model(std::string_view agent);
    // "Android 14", "iOS 17.1", "Windows NT 10.0", "macOS 10.15.7", "Linux", else "Web".
    static std::string System(std::string_view agent);
};

}  // namespace Kestrune::Platform
