/*
 * The Require and Optional accessors look a field up in the parsed body and return it as a typed
 * value, or throw an ApiError that names the key. JSON null counts as a missing field. The reader
 * keeps a reference to the body, so the JSON must outlive it. A body that is not an object behaves
 * as one without fields, since find then returns end.
 */
#include "server/RequestReader.h"

#include <limits>

#include "server/ApiError.h"

namespace Kestrune::Server {

bool RequestReader::Has(const char* key) const {
    auto it = m_Body.find(key);
    return it != m_Body.end() && !it->is_null();
}

std::string RequestReader::RequireText(const char* key) const {
    auto it = m_Body.find(key);
    if (it == m_Body.end() || it->is_null()) {
        throw ApiError(ApiErrorCode::InvalidParams, std::string(key) + " is required");
    }
    if (!it->is_string()) throw ApiError(ApiErrorCode::InvalidParams, std::string(key) + " must be text");
    std::string value = it->get<std::string>();
    if (value.empty()) throw ApiError(ApiErrorCode::InvalidParams, std::string(key) + " must not be empty");
    return value;
}

std::optional<std::string> RequestReader::OptionalText(const char* key) const {
    auto it = m_Body.find(key);
    if (it == m_Body.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw ApiError(ApiErrorCode::InvalidParams, std::string(key) + " must be text");
    // An empty text comes back as such, distinct from the nullopt of a field not sent.
    return it->get<std::string>();
}

int64_t RequestReader::RequireInt(const char* key) const {
    auto it = m_Body.find(key);
    if (it == m_Body.end() || it->is_null()) {
        throw ApiError(ApiErrorCode::InvalidParams, std::string(key) + " is required");
    }
    // Asked first, because is_number_integer is true for unsigned values too, and one above the
    // range of int64_t would turn negative when read as that type. 3000000000 is refused here,
    // while -5 takes the path below.
    if (it->is_number_unsigned()) {
        if (it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            throw ApiError(ApiErrorCode::InvalidParams, std::string(key) + " is out of range");
        }
        return static_cast<int64_t>(it->get<uint64_t>());
    }
    // 5.0 is held as a floating-point number, so it is refused.
    if (!it->is_number_integer()) {
        throw ApiError(ApiErrorCode::InvalidParams, std::string(key) + " must be a whole number");
    }
    int64_t value = it->get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        throw ApiError(ApiErrorCode::InvalidParams, std::string(key) + " is out of range");
    }
    return value;
}

bool RequestReader::OptionalBool(const char* key, bool fallback) const {
    auto it = m_Body.find(key);
    if (it == m_Body.end() || it->is_null()) return fallback;
    if (!it->is_boolean()) throw ApiError(ApiErrorCode::InvalidParams, std::string(key) + " must be true or false");
    return it->get<bool>();
}

bool RequestReader::WantsAccountInfo() const {
    auto it = m_Body.find("InfoRequestParameters");
    // A missing or mistyped block or flag means no, without an exception.
    if (it == m_Body.end() || !it->is_object()) return false;
    auto flag = it->find("GetUserAccountInfo");
    return flag != it->end() && flag->is_boolean() && flag->get<bool>();
}

}  // namespace Kestrune::Server
