/*
 * Turns the game's account, wallet and item calls into backend requests and hands their answers
 * back as tasks. Each public request builds a JSON body, and Send posts it and reads the answer; a
 * completion source links that callback to the task the caller awaits. Logins store the
 * credentials that later calls depend on. Changes pass through SendChange, which checks the
 * network, the login and the change itself, and puts credits, debits and statistics in the ordered
 * line. Failures reach callers as none, false or plain completion, and failed changes also raise
 * OnSyncFailed.
 */
#include "game/backend/PlayFabApiService.h"

#include <functional>
#include <type_traits>

#include "engine/async/CompletionSource.h"
#include "engine/async/TaskCancelled.h"
#include "game/backend/ClientApiTransport.h"
#include "game/backend/ClientJson.h"
#include "game/backend/OrderedRequests.h"
#include "game/services/Logger.h"
#include "game/services/Utils.h"
#include "game/session/SessionEvent.h"
#include "platform/DeviceInfo.h"

namespace Kestrune::PlayFab {

using nlohmann::json;

namespace {

// Copies are expected to share one result: the request's callback sets its copy while the returned
// task waits on another.
template <typename T>
using Pending = Engine::CompletionSource<T>;

// The caller's end of a pending result. A result the client dropped at shutdown reads as none.
template <typename T>
Engine::Task<T> Await(Pending<T> pending, T dropped) {
    // Both parameters are taken by value, so they live in the coroutine's frame for as long as it
    // is suspended. References to a caller's locals would dangle here, since the callers return
    // the task at once.
    try {
        co_return co_await pending.Wait();
    } catch (const Engine::TaskCancelled&) {
        co_return dropped;
    }
}

template <typename T>
Engine::Task<std::optional<T>> Await(Pending<std::optional<T>> pending) {
    return Await<std::optional<T>>(std::move(pending), std::nullopt);
}

// There is no value to hand back, so a dropped request simply ends the task, and the caller cannot
// tell it from an answered one.
Engine::Task<void> AwaitDone(Pending<void> pending) {
    try {
        co_await pending.Wait();
    } catch (const Engine::TaskCancelled&) {
    }
}

// Lets a method that has nothing to send return the same kind of task as one that does. The result
// is set before anyone waits; no error is reported and no event is raised on this path.
template <typename T>
Engine::Task<std::optional<T>> CompletedWithNone() {
    Pending<std::optional<T>> pending;
    pending.SetResult(std::nullopt);
    return Await(std::move(pending));
}

bool Online() { return Utils::IsInternetReachable(); }
bool LoggedIn() { return ClientApiTransport::IsClientLoggedIn(); }

void RaiseSyncFailed() { PlayFabApiService::OnSyncFailed().Raise(); }

void ReportServiceError(const PlayFabError& error) { Logger::LogError(error.GenerateErrorReport()); }

// Sends one request and reads its answer as T; `onResult` gets the result, or none once the
// error has been reported. An answer of the wrong shape is a service error like any other.
template <typename T>
void Send(const std::string& operation, const json& body, bool authenticated,
          std::function<void(std::optional<T>)> onResult) {
    ClientApiTransport::Post(
        operation, body, authenticated,
        [operation, onResult](const json& data) {
            std::optional<T> result;
            try {
                // With T as json an answer counts as success whatever it holds, so only typed
                // results can fail to be read.
                if constexpr (std::is_same_v<T, json>)
                    result = data;  // an acknowledgement; nothing in it is read
                else
                    result = ClientJson::Read<T>(data);
            } catch (const ClientJsonError& e) {
                PlayFabError error;
                error.ApiEndpoint = "/Client/" + operation;
                // The request itself was answered, so the report carries 200 and only the parse
                // error code marks it as failed.
                error.HttpCode = 200;
                error.HttpStatus = "OK";
                error.Error = "JsonParseError";
                error.ErrorCode = PlayFabError::JsonParseErrorCode;
                error.ErrorMessage = std::string("The backend's answer could not be read: ") + e.what();
                ReportServiceError(error);
            }
            // Kept outside the try, so an exception thrown by the handler is not taken for an
            // unreadable answer. After a parse error the result is still none, which gives the
            // handler one call on either path.
            onResult(std::move(result));
        },
        [onResult](const PlayFabError& error) {
            ReportServiceError(error);
            onResult(std::nullopt);
        });
}

// A change of server-side data: a refusal or a lost answer also raises OnSyncFailed.
template <typename T>
std::function<void(std::optional<T>)> SettleChange(Pending<std::optional<T>> pending) {
    return [pending](std::optional<T> result) {
        // An answered change sets its result before the event is raised. AwaitChange does it the
        // other way round for a change that never went out.
        const bool failed = !result;
        pending.SetResult(std::move(result));
        if (failed) RaiseSyncFailed();
    };
}

// The same, after every earlier change sent this way has been answered.
template <typename T>
void SendInOrder(const std::string& operation, const json& body, std::function<void(std::optional<T>)> onResult) {
    // Everything is captured by value because the request may wait behind others long after the
    // caller has returned. The answer callback also holds done: if the transport drops it
    // unanswered, the last copy goes and OrderedRequests clears the line.
    OrderedRequests::Enqueue([operation, body, onResult](std::function<void()> done) {
        Send<T>(operation, body, true, [onResult, done](std::optional<T> result) {
            // Frees the line first, so the next waiting change is passed on before this one's
            // handler runs, and anything the handler enqueues goes behind it. A refused change
            // calls done as well, so one failure does not hold up the rest.
            done();
            onResult(std::move(result));
        });
    });
}

// Every login asks for the account block only, so the answer carries the title display name.
json AccountInfoRequest() {
    return {{"GetUserAccountInfo", true},        {"GetUserInventory", false},    {"GetUserVirtualCurrency", false},
            {"GetUserData", false},              {"GetUserReadOnlyData", false}, {"GetCharacterInventories", false},
            {"GetCharacterList", false},         {"GetTitleData", false},        {"GetPlayerStatistics", false},
            {"GetPlayerProfile", false}};
}

// Shared end of the logins: the caller's body brings only the identity fields, and the title and
// account options are added here. It is posted as unauthenticated, since the ticket is what it is
// asking for.
Engine::Task<std::optional<LoginResult>> Login(const std::string& operation, json body) {
    Pending<std::optional<LoginResult>> pending;
    body["TitleId"] = ClientApiTransport::TitleId();
    // An identity the backend does not know gets a new account instead of an error; NewlyCreated
    // in the answer tells the two apart.
    body["CreateAccount"] = true;
    body["InfoRequestParameters"] = AccountInfoRequest();
    Send<LoginResult>(operation, body, false, [pending, operation](std::optional<LoginResult> result) {
        // An answer that parsed but lacks the id or the ticket is turned into a failed login here,
        // before half a credential pair can be stored.
        if (result && (result->SessionTicket.empty() || result->PlayFabId.empty())) {
            PlayFabError error;
            error.ApiEndpoint = "/Client/" + operation;
            error.HttpCode = 200;
            error.Error = "JsonParseError";
            error.ErrorCode = PlayFabError::JsonParseErrorCode;
            error.ErrorMessage = "The login answer has no account id or session ticket";
            ReportServiceError(error);
            result.reset();
        }
        // Stored before the result is set, so a caller that resumes can make authenticated
        // requests straight away.
        if (result) ClientApiTransport::SetCredentials(result->PlayFabId, result->SessionTicket);
        pending.SetResult(std::move(result));
    });
    return Await(std::move(pending));
}

// An empty credential ends as none without a request. A refused link is reported as a service
// error but does not raise OnSyncFailed, as no local change is waiting to reach the server.
template <typename T>
Engine::Task<std::optional<T>> Link(const std::string& operation, const char* credentialField,
                                    const std::string& credential) {
    if (credential.empty()) return CompletedWithNone<T>();
    Pending<std::optional<T>> pending;
    // ForceLink moves the credential to the signed-in account even when another account already
    // holds it.
    Send<T>(operation, json{{credentialField, credential}, {"ForceLink", true}}, true,
            [pending](std::optional<T> result) { pending.SetResult(std::move(result)); });
    return Await(std::move(pending));
}

}  // namespace

// The class itself serves as the event's tag, so using it for a second SessionEvent would give
// this same one.
Engine::Event<>& PlayFabApiService::OnSyncFailed() { return SessionEvent<PlayFabApiService>::Of(); }

// ---- sign-in and linking

Engine::Task<std::optional<LoginResult>> PlayFabApiService::LoginWithFacebookAsync(const std::string& accessToken) {
    if (accessToken.empty()) return CompletedWithNone<LoginResult>();
    return Login("LoginWithFacebook", json{{"AccessToken", accessToken}});
}

Engine::Task<std::optional<LoginResult>> PlayFabApiService::LoginWithAppleAsync(const std::string& token) {
    if (token.empty()) return CompletedWithNone<LoginResult>();
    return Login("LoginWithApple", json{{"IdentityToken", token}});
}

// Identifies the player by the device id, so it has no token to check and, unlike the other
// logins, always posts a request.
Engine::Task<std::optional<LoginResult>> PlayFabApiService::LoginWithDeviceIDAsync() {
    return Login("LoginWithAndroidDeviceID", json{{"AndroidDevice", Platform::DeviceInfo::DeviceModel()},
                                                  {"OS", Platform::DeviceInfo::OperatingSystem()},
                                                  {"AndroidDeviceId", Utils::GetDeviceId()}});
}

Engine::Task<std::optional<LoginResult>> PlayFabApiService::LoginWithGooglePlayGamesAsync(const std::string& token) {
    if (token.empty()) return CompletedWithNone<LoginResult>();
    return Login("LoginWithGooglePlayGamesServices", json{{"ServerAuthCode", token}});
}

Engine::Task<std::optional<LinkFacebookAccountResult>> PlayFabApiService::LinkWithFacebookAsync(
    const std::string& accessToken) {
    return Link<LinkFacebookAccountResult>("LinkFacebookAccount", "AccessToken", accessToken);
}

// Does not use Link, which gives an optional typed answer: here an empty token, a refusal and a
// dropped request all read as false.
Engine::Task<bool> PlayFabApiService::LinkWithAppleAsync(const std::string& accessToken) {
    Pending<bool> pending;
    if (accessToken.empty()) {
        pending.SetResult(false);
        return Await<bool>(std::move(pending), false);
    }
    // The link answer carries nothing; success is that it came.
    Send<json>("LinkApple", json{{"IdentityToken", accessToken}, {"ForceLink", true}}, true,
               [pending](std::optional<json> result) { pending.SetResult(result.has_value()); });
    return Await<bool>(std::move(pending), false);
}

Engine::Task<std::optional<LinkGooglePlayGamesServicesAccountResult>> PlayFabApiService::LinkWithGooglePlayGamesAsync(
    const std::string& token) {
    return Link<LinkGooglePlayGamesServicesAccountResult>("LinkGooglePlayGamesServicesAccount", "ServerAuthCode",
                                                          token);
}

bool PlayFabApiService::IsClientLoggedIn() { return LoggedIn(); }

void PlayFabApiService::ForgetAllCredentials() { ClientApiTransport::ForgetAllCredentials(); }

// ---- reading

Engine::Task<std::optional<GetUserInventoryResult>> PlayFabApiService::GetPlayerInventoryAsync() {
    // A read, so its failure does not raise OnSyncFailed. It also does not wait for the ordered
    // line: balances read while credits are still queued there do not include them.
    if (!LoggedIn()) return CompletedWithNone<GetUserInventoryResult>();
    Pending<std::optional<GetUserInventoryResult>> pending;
    Send<GetUserInventoryResult>("GetUserInventory", json::object(), true,
                                 [pending](std::optional<GetUserInventoryResult> r) { pending.SetResult(std::move(r)); });
    return Await(std::move(pending));
}

// ---- changing server-side data

namespace {

// One change of server-side data, as it would go out.
struct Change {
    // Designated initialisers must follow the order of declaration, so moving a field here means
    // reordering the code that builds a Change.
    std::string operation;
    json body;
    bool inOrder = false;   // after every earlier change sent in order has been answered
    std::string refusal{};  // why it must not go out even when it could (a bad amount, an empty name)
    std::string success{};  // logged when the change is answered well
};

// A change needs the network and a signed-in player; with them, a refused change is logged as an
// error instead. Returns false when nothing was sent: the caller then tells the sync failure, in
// its own order with its own result (the local change stays).
template <typename T>
bool SendChange(const Change& change, std::function<void(std::optional<T>)> onAnswer) {
    // Checked before the refusal, so an invalid change made offline or signed out returns false
    // without its error being logged. On each false return onAnswer has not been called, and the
    // caller must complete whatever it has pending.
    if (!Online() || !LoggedIn()) return false;
    if (!change.refusal.empty()) {
        Logger::LogError(change.refusal);
        return false;
    }
    auto answered = [success = change.success, onAnswer = std::move(onAnswer)](std::optional<T> result) {
        if (result && !success.empty()) Logger::Log(success);
        onAnswer(std::move(result));
    };
    if (change.inOrder)
        SendInOrder<T>(change.operation, change.body, std::move(answered));
    else
        Send<T>(change.operation, change.body, true, std::move(answered));
    // True means posted or queued, not accepted; the outcome reaches onAnswer later.
    return true;
}

// A change whose caller waits for its result: not sent, the sync failure is told, then none.
template <typename T>
Engine::Task<std::optional<T>> AwaitChange(const Change& change) {
    // SettleChange takes a copy of the pending result, so this one can still be completed here
    // when nothing was sent.
    Pending<std::optional<T>> pending;
    if (!SendChange<T>(change, SettleChange(pending))) {
        RaiseSyncFailed();
        pending.SetResult(std::nullopt);
    }
    return Await(std::move(pending));
}

// Credits go in line with each other and with the statistics; nobody waits for them.
void SendCredit(const char* operation, const std::string& currencyKey, int amount, std::string refusal,
                std::string success) {
    const Change change{.operation = operation,
                        .body = json{{"VirtualCurrency", currencyKey}, {"Amount", amount}},
                        .inOrder = true,
                        .refusal = std::move(refusal),
                        .success = std::move(success)};
    // The failure is told either by this callback, once an answer is in, or below when nothing
    // went out, so one credit raises at most one event.
    const bool sent = SendChange<json>(change, [](std::optional<json> result) {
        if (!result) RaiseSyncFailed();
    });
    if (!sent) RaiseSyncFailed();
}

// An empty text means the change may go out: 1 gives "", while 0 or -5 gives the refusal.
std::string AmountRefusal(int amount) { return amount > 0 ? "" : "Amount must be greater than 0"; }

}  // namespace

void PlayFabApiService::AddPlayerVirtualCurrency(const std::string& currencyKey, int amount) {
    SendCredit("AddUserVirtualCurrency", currencyKey, amount, AmountRefusal(amount),
               "Added " + std::to_string(amount) + " VC to player");
}

void PlayFabApiService::SubtractPlayerVirtualCurrency(const std::string& currencyKey, int current, int amount) {
    // The balance is the caller's own figure and is not sent. With 30 held, spending 50 is refused
    // as too much, spending 30 goes out, and spending 0 passes this test but is refused by
    // AmountRefusal.
    std::string refusal = current < amount ? "No enough " + currencyKey + " to subtract" : AmountRefusal(amount);
    SendCredit("SubtractUserVirtualCurrency", currencyKey, amount, std::move(refusal),
               "Subtracted " + std::to_string(amount) + " VC from player");
}

Engine::Task<std::optional<UpdatePlayerStatisticsResult>> PlayFabApiService::UpdatePlayerStatisticsAsync(
    const StatisticsMap& stats) {
    // The list is built at the call, so a snapshot waiting in line keeps the values it was taken
    // with even if the player's statistics move on.
    json list = json::array();
    for (const auto& [name, value] : stats) list.push_back({{"StatisticName", name}, {"Value", value}});
    // In line with the credits: each snapshot must land after the one before it.
    return AwaitChange<UpdatePlayerStatisticsResult>(
        {.operation = "UpdatePlayerStatistics", .body = json{{"Statistics", list}}, .inOrder = true});
}

Engine::Task<std::optional<UpdateUserDataResult>> PlayFabApiService::UpdateUserDataAsync(const UserDataMap& data) {
    // Sent at once and not in line, so two updates made close together may be handled in either
    // order.
    json values = json::object();
    for (const auto& [key, value] : data) values[key] = value;
    return AwaitChange<UpdateUserDataResult>({.operation = "UpdateUserData", .body = json{{"Data", values}}});
}

Engine::Task<void> PlayFabApiService::UpdateDisplayName(const std::string& displayName) {
    // The task has no result to give: a refused or unsent name shows only through OnSyncFailed.
    Pending<void> pending;
    const Change change{.operation = "UpdateUserTitleDisplayName",
                        .body = json{{"DisplayName", displayName}},
                        .refusal = displayName.empty() ? "Display name cannot be empty" : ""};
    const bool sent = SendChange<json>(change, [pending](std::optional<json> result) {
        pending.SetResult();
        if (!result) RaiseSyncFailed();
    });
    // Unlike the other changes, the task completes before the sync failure is told.
    if (!sent) {
        pending.SetResult();
        RaiseSyncFailed();
    }
    return AwaitDone(std::move(pending));
}

Engine::Task<std::optional<PurchaseItemResult>> PlayFabApiService::PurchaseItem(const std::string& itemId, int price,
                                                                               const std::string& currencyKey) {
    // Goes out at once, without waiting for queued credits, so it can reach the backend before a
    // credit made just earlier. Price is checked there against the catalog's price for that
    // currency.
    return AwaitChange<PurchaseItemResult>(
        {.operation = "PurchaseItem",
         .body = json{{"ItemId", itemId}, {"VirtualCurrency", currencyKey}, {"Price", price}}});
}

Engine::Task<std::optional<ConsumeItemResult>> PlayFabApiService::ConsumeItem(const std::string& itemId,
                                                                             int consumeCount) {
    Logger::Log("ConsumeItem: " + itemId + " " + std::to_string(consumeCount));
    // itemId is sent as ItemInstanceId, so callers must pass the id of the owned instance, not the
    // catalog's ItemId. A count of 0 or less is logged, raises the sync failure and gives none.
    return AwaitChange<ConsumeItemResult>(
        {.operation = "ConsumeItem",
         .body = json{{"ItemInstanceId", itemId}, {"ConsumeCount", consumeCount}},
         .refusal = consumeCount > 0 ? "" : "Consume count must be greater than 0",
         .success = "ConsumeItem: Success"});
}

Engine::Task<std::optional<ExecuteCloudScriptResult>> PlayFabApiService::ExecuteCloudScript(
    const std::string& functionName, const std::optional<json>& functionParameter) {
    // The parameter field is left out altogether when there is none. A function that ran and
    // failed still counts as an answer, with its Error filled in, so it raises no sync failure;
    // none means that no readable answer came. PendingMatches::Settle relies on this difference to
    // keep a claim or drop it.
    json body = {{"FunctionName", functionName}};
    if (functionParameter) body["FunctionParameter"] = *functionParameter;
    return AwaitChange<ExecuteCloudScriptResult>({.operation = "ExecuteCloudScript", .body = body});
}

}  // namespace Kestrune::PlayFab
