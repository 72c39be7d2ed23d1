#pragma once
#include <string>

#include "engine/net/HttpRequest.h"

namespace Kestrune::Engine {

// What every HTTP transport refuses before sending: no URL, a bad method, a header that could
// smuggle another one in.
class HttpRequestCheck {
public:
    // Empty when the request may go out, else why not.
    static std::string Problem(const HttpRequest& request);
    // RFC 9110 token characters: method and header names.
    static bool IsToken(const std::string& text);
    static std::string Lower(std::string text);
};

}  // namespace Kestrune::Engine
