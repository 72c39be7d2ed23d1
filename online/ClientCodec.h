#pragma once
#include <string>
#include <string_view>

#include "online/ClientMessages.h"

namespace Kestrune::Online {

// Client messages to and from their JSON text. Decode throws ProtocolError("bad_message") saying
// what is wrong with any text that is not one well-formed message, and never anything else.
class ClientCodec {
public:
    static std::string Encode(const ClientMessage& message);
    static ClientMessage Decode(std::string_view text);
};

}  // namespace Kestrune::Online
