#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Kestrune::Engine {

struct HttpRequest {
    std::string Method = "GET";
    std::string Url;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    double TimeoutSeconds = 10;  // whole request, connect included; 0 = no limit
};

}  // namespace Kestrune::Engine
