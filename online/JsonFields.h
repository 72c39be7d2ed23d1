#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Kestrune::Online {

// Reads one field of a received message, checked: a missing field, a wrong type or a value out
// of range throws ProtocolError("bad_message") naming the field.
class JsonFields {
public:
    static const nlohmann::json& Field(const nlohmann::json& j, const char* name);
    static std::string String(const nlohmann::json& j, const char* name, size_t maxBytes = 256);
    static int64_t Int(const nlohmann::json& j, const char* name, int64_t min, int64_t max);
    static bool Bool(const nlohmann::json& j, const char* name);
    static std::vector<int> Ints(const nlohmann::json& j, const char* name, int min, int max, size_t maxCount);
    static std::vector<std::string> Strings(const nlohmann::json& j, const char* name, size_t maxBytes, size_t maxCount);
    static std::optional<std::string> OptionalString(const nlohmann::json& j, const char* name, size_t maxBytes = 256);
    // One of `names` (its index).
    static int OneOf(const nlohmann::json& j, const char* name, const std::vector<const char*>& names);
    [[noreturn]] static void Bad(const std::string& why);
};

}  // namespace Kestrune::Online
