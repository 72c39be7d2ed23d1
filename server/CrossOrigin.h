#pragma once
#include <string>
#include <vector>

#include <httplib.h>

namespace Kestrune::Server {

// CORS for the origins named with --allow-origin, so a bundle hosted elsewhere can call the API:
// their preflights are answered and their replies say they may read them. Any other origin, or a
// server started without one, gets no CORS header at all.
class CrossOrigin {
public:
    explicit CrossOrigin(std::vector<std::string> origins);

    // Adds what a request from an allowed origin needs. True when it was a preflight, now answered.
    bool Apply(const httplib::Request& req, httplib::Response& res) const;
    bool Allows(const std::string& origin) const;
    // "https://host[:port]" or "http://host[:port]", nothing after it.
    static bool IsValidOrigin(const std::string& origin);

private:
    std::vector<std::string> m_Origins;
};

}  // namespace Kestrune::Server
