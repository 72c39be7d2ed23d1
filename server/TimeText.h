#pragma once
#include <cstdint>
#include <string>

namespace Kestrune::Server {

// Times travel as milliseconds since the Unix epoch and are shown as ISO 8601 UTC text.
class TimeText {
public:
    static int64_t SystemNowMs();
    // "2024-05-01T12:34:56.789Z"
    static std::string Iso8601(int64_t epochMs);
};

}  // namespace Kestrune::Server
