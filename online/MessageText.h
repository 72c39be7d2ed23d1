#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

namespace Kestrune::Online {

// One received frame as a JSON object: too long, not JSON or not an object throws
// ProtocolError("bad_message").
class MessageText {
public:
    static nlohmann::json Parse(std::string_view text);
};

}  // namespace Kestrune::Online
