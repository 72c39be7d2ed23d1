/*
 * Carries Client API calls to the backend and turns each reply into data or an error. Post builds
 * the request from the session's address and ticket, Send hands it to the HTTP client and repeats
 * a lost change, and ReadReply judges what came back before one of the two callbacks runs.
 * Settings and credentials share one state object in the session, so Configure has to run before
 * the first Post, and a ticket set by a login goes with the authenticated calls after it.
 */
#include "game/backend/ClientApiTransport.h"

#include <exception>
#include <random>
#include <utility>

#include "engine/net/HttpClient.h"
#include "engine/net/NetService.h"
#include "game/services/Logger.h"
#include "game/session/Session.h"

namespace Kestrune::PlayFab {

using nlohmann::json;

namespace {

// An empty BaseUrl means not configured and an empty SessionTicket means signed out; there are no
// separate flags to keep in step.
struct ClientState {
    std::string BaseUrl;
    std::string TitleId;
    std::string PlayFabId;
    std::string SessionTicket;
};

ClientState& State() {
    return Session::Current().Get<ClientState>();
}

std::string Endpoint(const std::string& operation) { return "/Client/" + operation; }

PlayFabError Unreadable(const std::string& operation, long status, const std::string& why) {
    PlayFabError e;
    e.ApiEndpoint = Endpoint(operation);
    e.HttpCode = static_cast<int>(status);
    e.Error = "JsonParseError";
    e.ErrorCode = PlayFabError::JsonParseErrorCode;
    e.ErrorMessage = "The backend's reply could not be read: " + why;
    return e;
}

// Reads change nothing, so they need no id and are not sent again.
bool IsChanging(const std::string& operation, const json& body) {
    if (operation == "GetUserInventory") return false;
    // Only ExecuteCloudScript looks into the body, which must then be an object, since value()
    // throws on anything else.
    return !(operation == "ExecuteCloudScript" && body.value("FunctionName", std::string()) == "loadInitialData");
}

std::string NewRequestId() {
    static std::mt19937_64 random(std::random_device{}());
    static const char* digits = "0123456789abcdef";
    std::string id;
    // Two 64-bit draws give 16 hex digits each, 32 in all, lowest digit first: a draw of 0x2F adds
    // "f2" and then fourteen zeros.
    for (int part = 0; part < 2; ++part) {
        uint64_t bits = random();
        for (int i = 0; i < 16; ++i, bits >>= 4) id += digits[bits & 0xF];
    }
    return id;
}

// A member of another type gives the fallback here, where json's own value() would throw.
std::string TextOr(const json& body, const char* key, std::string fallback) {
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace

void ClientApiTransport::Configure(const std::string& baseUrl, const std::string& titleId) {
    std::string url = baseUrl;
    while (!url.empty() && url.back() == '/') url.pop_back();
    State().BaseUrl = std::move(url);
    State().TitleId = titleId;
}

const std::string& ClientApiTransport::BaseUrl() { return State().BaseUrl; }
const std::string& ClientApiTransport::TitleId() { return State().TitleId; }
bool ClientApiTransport::IsConfigured() { return !State().BaseUrl.empty(); }

bool ClientApiTransport::IsClientLoggedIn() { return !State().SessionTicket.empty(); }

void ClientApiTransport::SetCredentials(const std::string& playFabId, const std::string& sessionTicket) {
    State().PlayFabId = playFabId;
    State().SessionTicket = sessionTicket;
}

// The address and title stay, so a new login can follow without another Configure.
void ClientApiTransport::ForgetAllCredentials() {
    State().PlayFabId.clear();
    State().SessionTicket.clear();
}

// The reference points into the live state, and forgetting the credentials empties it; copy the
// value to keep it.
const std::string& ClientApiTransport::PlayFabId() { return State().PlayFabId; }
const std::string& ClientApiTransport::SessionTicket() { return State().SessionTicket; }

bool ClientApiTransport::ReadReply(const std::string& operation, bool transportOk, const std::string& transportError,
                                   long httpStatus, const std::string& body, json& data, PlayFabError& error) {
    if (!transportOk) {
        error = {};
        error.ApiEndpoint = Endpoint(operation);
        error.Error = "ConnectionError";
        error.ErrorCode = PlayFabError::ConnectionErrorCode;
        error.ErrorMessage = "The backend could not be reached: " + (transportError.empty() ? "no reply" : transportError);
        return false;
    }
    // With exceptions turned off, a body that is not JSON, such as an HTML page, comes back as a
    // discarded value instead of a throw.
    json reply = json::parse(body, nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) {
        error = Unreadable(operation, httpStatus, httpStatus == 200 ? "not a JSON object"
                                                                    : "HTTP " + std::to_string(httpStatus) +
                                                                          " without an error object");
        return false;
    }
    // All three signs must agree. A missing "code" counts as 200, but an "errorCode" makes the
    // reply a refusal even under HTTP 200.
    const bool replyOk = httpStatus == 200 && reply.value("code", 200) == 200 && !reply.contains("errorCode");
    if (!replyOk) {
        error = {};
        error.ApiEndpoint = Endpoint(operation);
        error.HttpCode = static_cast<int>(httpStatus);
        error.HttpStatus = TextOr(reply, "status", "");
        error.Error = TextOr(reply, "error", "ServiceError");
        auto code = reply.find("errorCode");
        error.ErrorCode = code != reply.end() && code->is_number_integer() ? code->get<int>() : 1;
        error.ErrorMessage = TextOr(reply, "errorMessage", "The backend refused the request");
        if (auto details = reply.find("errorDetails"); details != reply.end() && details->is_object()) {
            for (const auto& [key, values] : details->items()) {
                // Creates the entry even if no text follows: {"A":["x",5],"B":"y","C":7} gives A
                // one message, B one message and C an empty list.
                auto& list = error.ErrorDetails[key];
                if (values.is_array()) {
                    for (const auto& v : values)
                        if (v.is_string()) list.push_back(v.get<std::string>());
                } else if (values.is_string()) {
                    list.push_back(values.get<std::string>());
                }
            }
        }
        return false;
    }
    auto payload = reply.find("data");
    if (payload == reply.end() || !payload->is_object()) {
        error = Unreadable(operation, httpStatus, "it has no data object");
        return false;
    }
    // The only place `data` is written, so a failed read leaves the caller's value untouched.
    data = std::move(*payload);
    return true;
}

void ClientApiTransport::Post(const std::string& operation, const json& body, bool authenticated, Success onSuccess,
                              Failure onFailure) {
    Engine::NetService::Attach();
    Engine::HttpRequest request;
    request.Method = "POST";
    request.Url = State().BaseUrl + Endpoint(operation);
    request.Headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    if (authenticated && !State().SessionTicket.empty())
        request.Headers.emplace_back("X-Authorization", State().SessionTicket);
    const bool changing = IsChanging(operation, body);
    // The backend answers a repeated id with its first answer, so a change sent again is not made twice.
    if (changing) request.Headers.emplace_back(RequestIdHeader, NewRequestId());
    // Text that is not valid UTF-8 gets replacement characters; the default handler would throw
    // here.
    request.Body = body.dump(-1, ' ', false, json::error_handler_t::replace);
    request.TimeoutSeconds = TimeoutSeconds;
    Send(std::move(request), operation, changing ? 1 : 0, std::move(onSuccess), std::move(onFailure));
}

void ClientApiTransport::Send(Engine::HttpRequest request, const std::string& operation, int retriesLeft,
                              Success onSuccess, Failure onFailure) {
    // Taken before the request is moved away below, and left empty when no retry can need it.
    Engine::HttpRequest copy = retriesLeft > 0 ? request : Engine::HttpRequest{};
    Engine::HttpClient::Current().Send(
        std::move(request), [operation, retriesLeft, copy = std::move(copy), onSuccess = std::move(onSuccess),
                             onFailure = std::move(onFailure)](const Engine::HttpResult& result) mutable {
            // No reply: the change may have been made all the same. Sent once more with its id, it
            // is made at most once, and the answer tells what became of it.
            if (!result.Ok && retriesLeft > 0) {
                // Neither callback runs for this attempt; the repeated Send answers in its place.
                // An HTTP error is a reply and is not repeated. The timeout of 15 seconds holds
                // for each attempt, so a change that times out twice fails after about 30.
                return Send(std::move(copy), operation, retriesLeft - 1, std::move(onSuccess), std::move(onFailure));
            }
            json data;
            PlayFabError error;
            const std::string transportError = result.TimedOut ? "timed out" : result.Error;
            const bool ok =
                ReadReply(operation, result.Ok, transportError, result.Status, result.Body, data, error);
            try {
                if (ok)
                    onSuccess(data);
                else
                    onFailure(error);
            } catch (const std::exception& e) {
                // A handler fault must not escape into the frame loop.
                Logger::LogException(e);
            }
        });
}

}  // namespace Kestrune::PlayFab
