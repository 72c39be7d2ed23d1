#pragma once
#include <string>

namespace Kestrune::Platform {

// Where the game's error reports are posted. A native game posts them straight to the chat
// webhook of its build or run; a page in a browser holds no secret, so it posts them to its own
// backend's /report/error, which forwards them to the webhook. Main thread only.
class ErrorReportRoute {
public:
    static constexpr const char* BackendPath = "/report/error";

    // The backend the game talks to ("http://127.0.0.1:PORT"); set when the backend is chosen.
    static void SetBackend(const std::string& baseUrl);
    // The address a report goes to, given the webhook's (empty when none): empty sends nothing.
    static std::string Address(const std::string& webhookUrl);
};

}  // namespace Kestrune::Platform
