#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Kestrune::Server {

// Typed access to the fields of a request body; a missing or mistyped field is an
// InvalidParams refusal naming the field.
class RequestReader {
public:
    explicit RequestReader(const nlohmann::json& body) : m_Body(body) {}

    const nlohmann::json& Body() const { return m_Body; }
    bool Has(const char* key) const;
    // A non-empty text.
    std::string RequireText(const char* key) const;
    std::optional<std::string> OptionalText(const char* key) const;
    // A whole number within 32 bits, as the Client API's integers are.
    int64_t RequireInt(const char* key) const;
    bool OptionalBool(const char* key, bool fallback) const;
    // True when the login asks for the account info block (InfoRequestParameters.GetUserAccountInfo).
    bool WantsAccountInfo() const;

private:
    const nlohmann::json& m_Body;
};

}  // namespace Kestrune::Server
