#pragma once
#include <stdexcept>
#include <string>

namespace Kestrune::Online {

// A message that does not follow the protocol, or a request refused: `Code` is the protocol's
// error code ("bad_message", "out_of_turn", ...), what() the readable reason.
class ProtocolError : public std::runtime_error {
public:
    ProtocolError(std::string code, const std::string& message) : std::runtime_error(message), Code(std::move(code)) {}
    std::string Code;
};

}  // namespace Kestrune::Online
