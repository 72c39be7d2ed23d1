/*
 * Parses one frame of text, checking its size before the parser does any work on it.
 */
#include "online/MessageText.h"

#include "online/Protocol.h"
#include "online/ProtocolError.h"

namespace Kestrune::Online {

nlohmann::json MessageText::Parse(std::string_view text) {
    if (text.size() > Protocol::MaxMessageBytes) throw ProtocolError("bad_message", "the message is longer than 16 KiB");
    // With exceptions switched off, the parser marks bad input as discarded instead of throwing
    // its own type.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) throw ProtocolError("bad_message", "the message is not JSON");
    if (!j.is_object()) throw ProtocolError("bad_message", "a message is a JSON object");
    return j;
}

}  // namespace Kestrune::Online
