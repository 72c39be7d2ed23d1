#pragma once
#include <nlohmann/json.hpp>

#include "game/services/Exception.h"

namespace Kestrune {

// The error report posted to the developers' chat channel: the incoming-webhook message with
// eight text blocks, fields in a fixed order.
class SlackReport {
public:
    static nlohmann::ordered_json Build(const Exception& exception);
    // Posts Build(exception) as compact UTF-8 JSON to Constants::SlackWebhookUrl() (in a browser, to
    // the backend that forwards it: Platform::ErrorReportRoute); nothing when unset.
    // Fire and forget: the reply is ignored and every failure swallowed, so a failing report can
    // never cause another. Main thread, like every use of the HTTP client; the post goes out in Poll.
    static void Post(const Exception& exception);
};

}  // namespace Kestrune
