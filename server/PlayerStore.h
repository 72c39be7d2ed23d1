#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/SqlConnection.h"
#include "server/TitleData.h"

namespace Kestrune::Server {

// The players' records in SQL: accounts and their identities, balances, item instances,
// statistics and user data. Every call runs inside the caller's transaction and acts on the one
// player id it is given; refusals are thrown as ApiError before anything is changed.
class PlayerStore {
public:
    explicit PlayerStore(const TitleData& title) : m_Title(title) {}

    std::optional<std::string> FindByIdentity(SqlConnection& db, const std::string& provider,
                                              const std::string& subject) const;
    // A new account with the title's starting balances and items, holding the identity.
    std::string Create(SqlConnection& db, const std::string& provider, const std::string& subject,
                       int64_t nowMs) const;
    // Attaches the identity to the player. With forceLink an identity held by another account is
    // taken from it; without, that is refused.
    void Link(SqlConnection& db, const std::string& playerId, const std::string& provider,
              const std::string& subject, bool forceLink) const;
    // Stamps the login; returns the time of the previous one, if any.
    std::optional<int64_t> TouchLogin(SqlConnection& db, const std::string& playerId, int64_t nowMs) const;
    bool Exists(SqlConnection& db, const std::string& playerId) const;
    void Delete(SqlConnection& db, const std::string& playerId) const;

    nlohmann::json AccountInfo(SqlConnection& db, const std::string& playerId) const;
    void SetDisplayName(SqlConnection& db, const std::string& playerId, const std::string& name) const;

    std::map<std::string, int64_t> Balances(SqlConnection& db, const std::string& playerId) const;
    nlohmann::json Items(SqlConnection& db, const std::string& playerId) const;
    // Changes a balance by a non-zero delta; refuses overdrafts ("less than <refusedAs><amount>")
    // and balances past 32 bits.
    int64_t ChangeBalance(SqlConnection& db, const std::string& playerId, const std::string& code,
                          int64_t delta, const char* refusedAs = "") const;
    // Sells one catalogue item at the catalogue price; returns the granted (or topped-up) instance.
    nlohmann::json Purchase(SqlConnection& db, const std::string& playerId, const std::string& itemId,
                            const std::string& currency, int64_t price, int64_t nowMs) const;
    // Uses up `count` uses of an owned instance; one with no uses left stays, at 0.
    int64_t Consume(SqlConnection& db, const std::string& playerId, const std::string& instanceId,
                    int64_t count) const;

    void UpdateStatistics(SqlConnection& db, const std::string& playerId,
                          const std::vector<std::pair<std::string, int64_t>>& values) const;
    nlohmann::json Statistics(SqlConnection& db, const std::string& playerId) const;

    // Sets (value) or removes (none) keys; returns the player's new data version.
    int64_t UpdateUserData(SqlConnection& db, const std::string& playerId,
                           const std::vector<std::pair<std::string, std::optional<std::string>>>& changes,
                           const std::string& permission, int64_t nowMs) const;
    nlohmann::json UserData(SqlConnection& db, const std::string& playerId) const;

    void RegisterPush(SqlConnection& db, const std::string& playerId, const std::string& deviceToken,
                      const std::string& confirmationMessage, int64_t nowMs) const;

private:
    std::string GrantNew(SqlConnection& db, const std::string& playerId, const TitleData::CatalogItem& item,
                  std::optional<int64_t> uses, const std::string& currency, int64_t price, int64_t nowMs) const;
    nlohmann::json ItemJson(SqlStatement& row) const;
    nlohmann::json InstanceJson(SqlConnection& db, const std::string& instanceId) const;

    const TitleData& m_Title;
};

}  // namespace Kestrune::Server
