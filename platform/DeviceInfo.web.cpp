// The browser's device facts: the user agent gives the model and system; a page has no device name
// (the game then offers "Player"), and its data folder is the page's persistent one.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <system_error>

#include "platform/DeviceInfo.h"
#include "platform/UserAgent.h"

namespace Kestrune::Platform {
namespace {
EM_JS(char*, BrowserAgent, (), {
    const text = (typeof navigator !== "undefined" && navigator.userAgent) ? navigator.userAgent : "";
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

std::string Agent() {
    char* text = BrowserAgent();
    std::string agent = text ? text : "";
    std::free(text);
    return agent;
}
}  // namespace

std::string DeviceInfo::DeviceName() { return {}; }

std::string DeviceInfo::DeviceModel() { return UserAgent::Model(Agent()); }

std::string DeviceInfo::OperatingSystem() { return UserAgent::System(Agent()); }

std::string DeviceInfo::PlatformName() { return "Web"; }

// The page's persistent folder (IndexedDB under it).
std::filesystem::path DeviceInfo::DefaultDataDir() { return "/kestrune"; }

}  // namespace Kestrune::Platform
