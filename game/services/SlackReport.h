#pragma once
#include <nlohmann/json.hpp>

#include "game/services/Exception.h"

namespace Kestrune {

// The error report posted to the developers' chat channel: the incoming-webhook message with
// eight text blocks, fields in a fixed order.
class SlackReport {
public:
    static nlohmann::ordered_json Build(const Exception& exception);
};

}  // namespace Kestrune
