#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "server/Database.h"
#include "server/FailureLimiter.h"
#include "server/PlayerStore.h"
#include "server/RequestReader.h"
#include "server/SessionTickets.h"
#include "server/TitleData.h"
#include "server/economy/Economy.h"
#include "server/economy/EconomyScripts.h"
#include "server/economy/EconomySettings.h"

namespace Kestrune::Server {

// The Client API operations: POST /Client/{Operation} with a JSON body and the login's session
// ticket in X-Authorization. Replies are {"code":200,"status":"OK","data":{...}}, refusals
// {"code":4xx,"status":..,"error":..,"errorCode":N,"errorMessage":..}.
//
// Logins (no ticket): LoginWithAndroidDeviceID, LoginWithFacebook, LoginWithApple,
// LoginWithGooglePlayGamesServices. Everything else needs a valid, unexpired ticket and acts only
// on the ticket's player: LinkFacebookAccount, LinkApple, LinkGooglePlayGamesServicesAccount,
// GetUserInventory, AddUserVirtualCurrency, SubtractUserVirtualCurrency, UpdatePlayerStatistics,
// UpdateUserData, UpdateUserTitleDisplayName, PurchaseItem, ConsumeItem, ExecuteCloudScript
// ("loadInitialData", "deleteAccount" and the economy's functions, EconomyScripts.h) and
// AndroidDevicePushNotificationRegistration. AddUserVirtualCurrency and UpdatePlayerStatistics are
// refused (403 APIClientRequestsNotAllowed) unless EconomySettings::AllowClientEconomy: money and
// results move only through the economy's functions, which the server checks.
class ClientApi {
public:
    struct Reply {
        int Status = 200;
        std::string Body;
    };

    // Without the provider simulator no provider credential is accepted, not even one it
    // issued while it was served.
    ClientApi(Database& database, const TitleData& title, const SessionTickets& tickets,
              std::function<int64_t()> nowMs, bool providerSimulator = true, EconomySettings economy = {});

    // Who sent a request: its ticket, its X-Request-Id (empty: none) and the client's address.
    struct Caller {
        std::string Ticket;
        std::string RequestId;
        std::string Address;
    };

    Reply Handle(const std::string& operation, const std::string& ticket, const std::string& body);
    // A changing request with an id counts once (RequestLedger.h); an address that failed too many
    // sign-ins or ticket checks is refused for a while (FailureLimiter.h).
    Reply Handle(const std::string& operation, const Caller& caller, const std::string& body);
    bool HasOperation(const std::string& operation) const { return m_Handlers.count(operation) != 0; }

    static constexpr size_t MaxDisplayNameLength = 30;
    // Per-field bounds (bytes of UTF-8 for texts), so one request cannot fill the database.
    static constexpr size_t MaxDeviceIdBytes = 128;
    static constexpr size_t MaxPushTokenBytes = 1024;
    static constexpr size_t MaxConfirmationMessageBytes = 1024;
    static constexpr size_t MaxUserDataKeyBytes = 64;
    static constexpr size_t MaxUserDataValueBytes = 10 * 1024;
    static constexpr size_t MaxUserDataEntries = 10;  // Data and KeysToRemove together
    static constexpr size_t MaxStatisticsPerRequest = 25;

private:
    using Handler = std::function<nlohmann::json(const std::string& ticket, const RequestReader& request)>;
    using PlayerWork = std::function<nlohmann::json(SqlConnection& db, const std::string& playerId)>;

    // The write's work, counted once when the request carries an id.
    Database::Work Once(Database::Work work, nlohmann::json& result) const;
    // The transaction's work: the ticket's player, then `work` for it, its reply kept in `result`.
    Database::Work AsPlayer(const std::string& ticket, const PlayerWork& work, nlohmann::json& result);
    nlohmann::json AsPlayerRead(const std::string& ticket, const PlayerWork& work);
    nlohmann::json AsPlayerWrite(const std::string& ticket, const PlayerWork& work);
    // For work whose checks are each made by the statement that changes (Database::WriteStatementChecked).
    nlohmann::json AsPlayerUpdate(const std::string& ticket, const PlayerWork& work);

    nlohmann::json Login(const RequestReader& request, const std::string& provider,
                         const std::function<std::string(SqlConnection&)>& subject);
    nlohmann::json LinkAccount(const std::string& ticket, const RequestReader& request, const std::string& provider,
                               const char* credentialField);
    nlohmann::json ChangeCurrency(const std::string& ticket, const RequestReader& request, int sign);
    nlohmann::json UpdateStatistics(const std::string& ticket, const RequestReader& request);
    nlohmann::json UpdateUserData(const std::string& ticket, const RequestReader& request);
    nlohmann::json UpdateDisplayName(const std::string& ticket, const RequestReader& request);
    nlohmann::json ExecuteCloudScript(const std::string& ticket, const RequestReader& request);
    nlohmann::json LoadInitialData(SqlConnection& db, const std::string& playerId);
    nlohmann::json RunEconomyScript(const std::string& ticket, const std::string& function,
                                    const nlohmann::json& parameter, nlohmann::json& reply);
    void RequireClientEconomy(const char* operation) const;

    Database& m_Database;
    const TitleData& m_Title;
    const SessionTickets& m_Tickets;
    PlayerStore m_Players;
    EconomySettings m_EconomySettings;
    Economy m_Economy;
    EconomyScripts m_EconomyScripts;
    std::function<int64_t()> m_NowMs;
    bool m_ProviderSimulator;
    std::unordered_map<std::string, Handler> m_Handlers;
    FailureLimiter m_Failures;
};

}  // namespace Kestrune::Server
