#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Kestrune::Server {

// The client's address behind the proxies the server was told to trust (--trusted-proxy). Only a
// connection from a trusted proxy may name another address, in X-Forwarded-For; anyone else
// could name any address and so slip the per-address bounds.
class ForwardedFor {
public:
    explicit ForwardedFor(const std::vector<std::string>& trustedProxies);

    bool IsTrusted(const std::string& peer) const;
    // For a request from `peer` with the head `head`: the nearest address in X-Forwarded-For that
    // is not itself a trusted proxy, when `peer` is trusted; `peer` otherwise, or when the header
    // is missing or names nothing readable.
    std::string ClientOf(std::string_view head, const std::string& peer) const;

    // The address in one spelling ("::ffff:10.0.0.1" and "10.0.0.1" alike), or empty if it is none.
    static std::string Normalized(std::string_view address);

private:
    std::vector<std::string> m_Trusted;
};

}  // namespace Kestrune::Server
