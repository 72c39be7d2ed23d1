#pragma once
#include <map>
#include <string>

namespace Kestrune::Engine {

// Ok says the exchange happened; a 404 or 500 is Ok with that Status. When Ok is false
// nothing usable came back and Error says why.
struct HttpResult {
    bool Ok = false;
    long Status = 0;
    std::string Body;
    std::string Error;
    bool TimedOut = false;
    std::map<std::string, std::string> Headers;  // names in lower case; repeats joined with ", "
};

}  // namespace Kestrune::Engine
