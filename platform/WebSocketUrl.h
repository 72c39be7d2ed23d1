#pragma once
#include <optional>
#include <string>

namespace Kestrune::Platform {

// The parts of a ws:// address the native client connects with. Only plain ws: the game talks to
// its own backend, on loopback or behind a proxy that ends TLS.
struct WebSocketUrl {
    std::string Host;
    std::string Port = "80";
    std::string Path = "/";

    static std::optional<WebSocketUrl> Parse(const std::string& url);
};

}  // namespace Kestrune::Platform
