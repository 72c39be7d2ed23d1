/*
 * Screens a request before sending: Problem runs its tests in a fixed order and returns the text
 * of the first that fails, with IsToken judging both the method and the header names.
 */
#include "engine/net/HttpRequestCheck.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace Kestrune::Engine {
namespace {
// A CR or LF in a value would let it start a header of its own.
bool IsHeaderValue(const std::string& text) {
    // The explicit length keeps the NUL in the search set; without it the string would end after
    // CR and LF.
    return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}
}  // namespace

bool HttpRequestCheck::IsToken(const std::string& text) {
    if (text.empty()) return false;
    return std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) ||
               std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
    });
}

std::string HttpRequestCheck::Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string HttpRequestCheck::Problem(const HttpRequest& r) {
    if (r.Url.empty() || r.Url.find('\0') != std::string::npos) return "invalid request: no URL or a NUL in it";
    if (!IsToken(r.Method)) return "invalid request: bad method";
    // A name that is no token appears as '?', so its raw bytes stay out of the error text.
    for (const auto& [name, value] : r.Headers)
        if (!IsToken(name) || !IsHeaderValue(value))
            return "invalid request: bad header '" + (IsToken(name) ? name : std::string("?")) + "'";
    return {};
}

}  // namespace Kestrune::Engine
