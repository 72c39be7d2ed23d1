/*
 * Checks and extracts single fields of parsed JSON, so that message readers need no checks of type
 * or presence of their own. The typed readers find their value through Field, test its type and
 * then its limits, and report a failure through Bad. Since Bad throws, code after a failed check
 * does not run.
 */
#include "online/JsonFields.h"

#include "online/ProtocolError.h"

namespace Kestrune::Online {

using nlohmann::json;

void JsonFields::Bad(const std::string& why) { throw ProtocolError("bad_message", why); }

// The reference points into j, so it must not outlive the document it was taken from.
const json& JsonFields::Field(const json& j, const char* name) {
    if (!j.is_object()) Bad("a message is a JSON object");
    const auto it = j.find(name);
    if (it == j.end()) Bad(std::string("\"") + name + "\" is missing");
    return *it;
}

// The limit counts bytes, not characters: a letter that takes two bytes in UTF-8 counts twice.
std::string JsonFields::String(const json& j, const char* name, size_t maxBytes) {
    const json& f = Field(j, name);
    if (!f.is_string()) Bad(std::string("\"") + name + "\" must be a string");
    const auto& s = f.get_ref<const std::string&>();
    if (s.size() > maxBytes) Bad(std::string("\"") + name + "\" is too long");
    return s;
}

int64_t JsonFields::Int(const json& j, const char* name, int64_t min, int64_t max) {
    const json& f = Field(j, name);
    if (!f.is_number_integer()) Bad(std::string("\"") + name + "\" must be an integer");
    // An unsigned value above INT64_MAX would turn negative in the cast, so it is held at
    // INT64_MAX and then fails against any smaller max.
    const int64_t v = f.is_number_unsigned() && f.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : f.get<int64_t>();
    if (v < min || v > max)
        Bad(std::string("\"") + name + "\" must be from " + std::to_string(min) + " to " + std::to_string(max));
    return v;
}

bool JsonFields::Bool(const json& j, const char* name) {
    const json& f = Field(j, name);
    if (!f.is_boolean()) Bad(std::string("\"") + name + "\" must be true or false");
    return f.get<bool>();
}

// An empty list passes; maxCount is the only limit on the length, while min and max apply to each
// number.
std::vector<int> JsonFields::Ints(const json& j, const char* name, int min, int max, size_t maxCount) {
    const json& f = Field(j, name);
    if (!f.is_array() || f.size() > maxCount) Bad(std::string("\"") + name + "\" must be a short list");
    std::vector<int> out;
    for (const json& v : f) {
        if (!v.is_number_integer() || v.get<int64_t>() < min || v.get<int64_t>() > max)
            Bad(std::string("\"") + name + "\" holds a number out of range");
        out.push_back(static_cast<int>(v.get<int64_t>()));
    }
    return out;
}

std::vector<std::string> JsonFields::Strings(const json& j, const char* name, size_t maxBytes, size_t maxCount) {
    const json& f = Field(j, name);
    if (!f.is_array() || f.size() > maxCount) Bad(std::string("\"") + name + "\" must be a short list");
    std::vector<std::string> out;
    for (const json& v : f) {
        if (!v.is_string() || v.get_ref<const std::string&>().size() > maxBytes)
            Bad(std::string("\"") + name + "\" holds something other than a short string");
        out.push_back(v.get<std::string>());
    }
    return out;
}

std::optional<std::string> JsonFields::OptionalString(const json& j, const char* name, size_t maxBytes) {
    // Absent and null both mean no value, but a value of the wrong type or too long still throws
    // in String.
    if (!j.is_object() || !j.contains(name) || j.at(name).is_null()) return std::nullopt;
    return String(j, name, maxBytes);
}

// The match is exact, case included. Callers cast the index to an enum, so the order of `names`
// has to follow that enum.
int JsonFields::OneOf(const json& j, const char* name, const std::vector<const char*>& names) {
    const std::string v = String(j, name, 64);
    for (size_t i = 0; i < names.size(); ++i)
        if (v == names[i]) return static_cast<int>(i);
    // Bad does not return, so no index is needed for the unknown name.
    Bad(std::string("\"") + name + "\" has an unknown value \"" + v + "\"");
}

}  // namespace Kestrune::Online
