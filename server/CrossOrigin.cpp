/*
 * Decides which web origins may read the server's replies and answers their preflight requests.
 * Apply sets the headers for a listed origin and returns true only when it has completed a
 * preflight reply; on false the request still has to be handled.
 */
#include "server/CrossOrigin.h"

#include <algorithm>
#include <regex>

namespace Kestrune::Server {

CrossOrigin::CrossOrigin(std::vector<std::string> origins) : m_Origins(std::move(origins)) {}

bool CrossOrigin::IsValidOrigin(const std::string& origin) {
    static const std::regex shape(R"(https?://[A-Za-z0-9.\-]+(:[0-9]{1,5})?|https?://\[[0-9A-Fa-f:.]+\](:[0-9]{1,5})?)");
    return std::regex_match(origin, shape);
}

// Compares the exact text, so an origin with another port or letter case is a different one.
bool CrossOrigin::Allows(const std::string& origin) const {
    return !origin.empty() && std::find(m_Origins.begin(), m_Origins.end(), origin) != m_Origins.end();
}

bool CrossOrigin::Apply(const httplib::Request& req, httplib::Response& res) const {
    const std::string origin = req.get_header_value("Origin");
    if (!Allows(origin)) return false;
    res.set_header("Access-Control-Allow-Origin", origin);
    // The headers depend on the Origin, so a cache must not give one origin's reply to another.
    res.set_header("Vary", "Origin");
    if (req.method != "OPTIONS" || !req.has_header("Access-Control-Request-Method")) return false;
    // The game posts JSON with its session ticket; nothing else needs to cross.
    res.set_header("Access-Control-Allow-Methods", "GET, POST");
    res.set_header("Access-Control-Allow-Headers", "Content-Type, X-Authorization, X-Request-Id");
    res.set_header("Access-Control-Max-Age", "600");
    res.status = 204;
    return true;
}

}  // namespace Kestrune::Server
