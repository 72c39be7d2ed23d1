#pragma once
#include <nlohmann/json.hpp>

#include "online/OnlineEvent.h"

namespace Kestrune::Online {

// An online event as the `event` object of an `event` message.
class EventJson {
public:
    static nlohmann::json Write(const OnlineEvent& event);
    // Throws ProtocolError("bad_message") when it is not one.
    static OnlineEvent Read(const nlohmann::json& j);
};

}  // namespace Kestrune::Online
