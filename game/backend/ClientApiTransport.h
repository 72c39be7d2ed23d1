#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/net/HttpRequest.h"
#include "game/backend/PlayFabError.h"

namespace Kestrune::PlayFab {

// The wire of the Client API: POST {base}/Client/{Operation} with a JSON body, the login's
// session ticket in X-Authorization, replies {"code":200,"data":{...}} or an error object. Holds
// the client's settings and credentials for the whole process, like the backend's client
// library would. Main thread only.
class ClientApiTransport {
public:
    using Success = std::function<void(const nlohmann::json& data)>;
    using Failure = std::function<void(const PlayFabError& error)>;

    // The backend address ("http://127.0.0.1:PORT", no trailing path) and the title id sent
    // with every login.
    static void Configure(const std::string& baseUrl, const std::string& titleId);
    static const std::string& BaseUrl();
    static const std::string& TitleId();
    static bool IsConfigured();

    // Signed-in state: a login that succeeded leaves its ticket here until ForgetAllCredentials.
    static bool IsClientLoggedIn();
    static void SetCredentials(const std::string& playFabId, const std::string& sessionTicket);
    static void ForgetAllCredentials();
    static const std::string& PlayFabId();
    // For online play's hello, which carries it instead of a header. A credential: never log it.
    static const std::string& SessionTicket();

    // Sends one request. With `authenticated` the session ticket goes along (without one the
    // backend refuses the call with its own error). Exactly one callback runs, on the main
    // thread in a later frame, never inside Post; an exception from a callback is reported.
    // A changing request (anything but GetUserInventory and loadInitialData) carries a fresh
    // X-Request-Id and, when no reply came, is sent once more with the same id.
    static void Post(const std::string& operation, const nlohmann::json& body, bool authenticated, Success onSuccess,
                     Failure onFailure);

    // Reads a raw reply into data or an error; public for the tests of odd replies.
    static bool ReadReply(const std::string& operation, bool transportOk, const std::string& transportError,
                          long httpStatus, const std::string& body, nlohmann::json& data, PlayFabError& error);

    static constexpr double TimeoutSeconds = 15;
    static constexpr const char* RequestIdHeader = "X-Request-Id";

private:
    static void Send(Engine::HttpRequest request, const std::string& operation, int retriesLeft, Success onSuccess,
                     Failure onFailure);
};

}  // namespace Kestrune::PlayFab
