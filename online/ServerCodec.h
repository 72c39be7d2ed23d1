#pragma once
#include <string>
#include <string_view>

#include "online/ServerMessages.h"

namespace Kestrune::Online {

// Server messages to and from their JSON text. Decode throws ProtocolError("bad_message") saying
// what is wrong with any text that is not one well-formed message, and never anything else.
class ServerCodec {
public:
    static std::string Encode(const ServerMessage& message);
    static ServerMessage Decode(std::string_view text);
};

}  // namespace Kestrune::Online
