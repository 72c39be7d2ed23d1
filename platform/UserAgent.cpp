/*
 * Reads device and system names out of a user agent by plain text search. Model and System both
 * split the first parenthesis into parts and return at the first part they recognise, so the order
 * of the tests decides the result. When no part fits, Model falls back to the browser's name and
 * System to "Linux" or "Web".
 */
#include "platform/UserAgent.h"

#include <algorithm>
#include <vector>

namespace Kestrune::Platform {
namespace {

// The semicolon-separated parts of the first parenthesis: "(Linux; Android 14; Pixel 7)".
std::vector<std::string> Platform(std::string_view agent) {
    std::vector<std::string> parts;
    const auto open = agent.find('(');
    const auto close = agent.find(')', open);
    // Without a closed parenthesis there are no parts, and both callers use their fallbacks.
    if (open == std::string_view::npos || close == std::string_view::npos) return parts;
    std::string_view inside = agent.substr(open + 1, close - open - 1);
    while (!inside.empty()) {
        const auto semi = inside.find(';');
        std::string_view part = inside.substr(0, semi);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        parts.emplace_back(part);
        if (semi == std::string_view::npos) break;
        inside.remove_prefix(semi + 1);
    }
    return parts;
}

std::string Underscores(std::string text) {
    std::replace(text.begin(), text.end(), '_', '.');
    return text;
}

// "Chrome/120.0.6099.43" -> "Chrome 120".
std::string Browser(std::string_view agent) {
    // The order matters: Edge's agent also contains "Chrome/", so "Edg/" must be tried first.
    // "Version/" is where Safari puts its version.
    for (std::string_view name : {"Edg/", "Firefox/", "Chrome/", "Version/"}) {
        const auto at = agent.find(name);
        if (at == std::string_view::npos) continue;
        std::string_view version = agent.substr(at + name.size());
        version = version.substr(0, version.find_first_of(". "));
        std::string label(name.substr(0, name.size() - 1));
        if (label == "Edg") label = "Edge";
        if (label == "Version") label = "Safari";
        return label + " " + std::string(version);
    }
    return "Browser";
}

}  // namespace

std::string UserAgent::Model(std::string_view agent) {
    const auto parts = Platform(agent);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == "iPhone" || parts[i] == "iPad") return parts[i];
        // Android's third part names the phone; "K" is what browsers send when they hide it.
        if (parts[i].rfind("Android", 0) == 0 && i + 1 < parts.size() && parts[i + 1] != "K" && parts[i + 1] != "wv") {
            std::string model = parts[i + 1];
            // "Pixel 7 Build/ABC" becomes "Pixel 7"; without " Build/" find gives npos and the
            // whole part stays.
            return model.substr(0, model.find(" Build/"));
        }
    }
    return Browser(agent);
}

std::string UserAgent::System(std::string_view agent) {
    for (const auto& part : Platform(agent)) {
        if (part.rfind("Android", 0) == 0) return part;
        // "CPU iPhone OS 17_1 like Mac OS X": the text after the ten characters of "iPhone OS ",
        // up to the next space, is "17_1", which becomes "iOS 17.1".
        if (const auto at = part.find("iPhone OS "); at != std::string::npos)
            return "iOS " + Underscores(part.substr(at + 10, part.find(' ', at + 10) - at - 10));
        if (const auto at = part.find("CPU OS "); at != std::string::npos)
            return "iOS " + Underscores(part.substr(at + 7, part.find(' ', at + 7) - at - 7));
        if (part.rfind("Windows NT", 0) == 0) return part;
        if (const auto at = part.find("Mac OS X "); at != std::string::npos) return "macOS " + Underscores(part.substr(at + 9));
    }
    // This needs a second pass: in "(Linux; Android 14; Pixel 7)" the Linux part comes first and
    // would hide Android if the loop above tested for it.
    for (const auto& part : Platform(agent))
        if (part.find("Linux") != std::string::npos || part == "X11") return "Linux";
    return "Web";
}

}  // namespace Kestrune::Platform
