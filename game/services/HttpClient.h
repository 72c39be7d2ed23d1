#pragma once
#include <nlohmann/json.hpp>

namespace Kestrune::Utility {

// Posts JSON documents to the developers' chat webhook. Fire and forget: the reply is
// ignored and every failure is swallowed, so a failing report can never cause another.
class HttpClient {
public:
    // Sends obj as compact UTF-8 JSON to Constants::SlackWebhookUrl(); nothing when unset.
    // Main thread, like every use of the engine's HTTP client; the post goes out in Poll.
    static void Debug(const nlohmann::ordered_json& obj);
};

}  // namespace Kestrune::Utility
