/*
 * Finds the client by walking X-Forwarded-For from the nearest hop outwards for as long as the
 * hops are trusted proxies. ForwardedList cuts the raw head into entries, and Normalized brings
 * both sides of each comparison to one spelling. The entries are views into the head, which must
 * outlive the walk.
 */
#include "server/ForwardedFor.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>

namespace Kestrune::Server {

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// `name` must be lowercase, since only the line's letters are lowered. The colon must follow
// directly, so a longer header name with the same start does not match.
bool NameIs(std::string_view line, std::string_view name) {
    if (line.size() <= name.size() || line[name.size()] != ':') return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) return false;
    }
    return true;
}

// Every address the X-Forwarded-For lines of the head name, nearest last.
std::vector<std::string_view> ForwardedList(std::string_view head) {
    constexpr std::string_view Name = "x-forwarded-for";
    std::vector<std::string_view> list;
    for (size_t start = 0; start < head.size();) {
        size_t end = head.find("\r\n", start);
        if (end == std::string_view::npos) end = head.size();
        std::string_view line = head.substr(start, end - start);
        if (NameIs(line, Name)) {
            std::string_view value = line.substr(Name.size() + 1);
            // With `<=`, an empty value or a trailing comma still yields an empty entry: "a,"
            // gives "a" and "". ClientOf stops at such an entry as unreadable.
            for (size_t from = 0; from <= value.size();) {
                size_t comma = value.find(',', from);
                if (comma == std::string_view::npos) comma = value.size();
                list.push_back(Trimmed(value.substr(from, comma - from)));
                from = comma + 1;
            }
        }
        start = end + 2;
    }
    return list;
}

}  // namespace

ForwardedFor::ForwardedFor(const std::vector<std::string>& trustedProxies) {
    for (const auto& proxy : trustedProxies) {
        std::string address = Normalized(proxy);
        // A host name or a range with a "/8" suffix does not parse as an address and is left out
        // without a message.
        if (!address.empty()) m_Trusted.push_back(address);
    }
}

std::string ForwardedFor::Normalized(std::string_view address) {
    std::string text(address);
    if (text.size() > 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
    char out[INET6_ADDRSTRLEN] = {};
    in_addr v4{};
    if (::inet_pton(AF_INET, text.c_str(), &v4) == 1) return ::inet_ntop(AF_INET, &v4, out, sizeof out);
    in6_addr v6{};
    if (::inet_pton(AF_INET6, text.c_str(), &v6) != 1) return "";
    // The IPv4 address sits in the last four of the sixteen bytes.
    if (IN6_IS_ADDR_V4MAPPED(&v6)) return ::inet_ntop(AF_INET, &v6.s6_addr[12], out, sizeof out);
    return ::inet_ntop(AF_INET6, &v6, out, sizeof out);
}

bool ForwardedFor::IsTrusted(const std::string& peer) const {
    if (m_Trusted.empty()) return false;
    const std::string address = Normalized(peer);
    return !address.empty() && std::find(m_Trusted.begin(), m_Trusted.end(), address) != m_Trusted.end();
}

std::string ForwardedFor::ClientOf(std::string_view head, const std::string& peer) const {
    if (!IsTrusted(peer)) return peer;
    const auto list = ForwardedList(head);
    // With P and Q trusted and P as the peer, "A, B, Q" skips Q and returns B; A is not looked at,
    // since the client could have sent it.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const std::string address = Normalized(*it);
        // Something unreadable was written by no proxy we trust: what lies beyond it is the client's say.
        if (address.empty()) return peer;
        if (!IsTrusted(address)) return address;
    }
    // Reached when the header is missing or names only trusted proxies.
    return peer;
}

}  // namespace Kestrune::Server
