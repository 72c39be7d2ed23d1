#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/SqliteConnection.h"
#include "server/TitleData.h"

namespace Kestrune::Server {

// The players' records in SQL: accounts and their identities, balances, item instances,
// statistics and user data. Every call runs inside the caller's transaction and acts on the one
// player id it is given; refusals are thrown as ApiError before anything is changed.
class PlayerStore {
public:
    explicit PlayerStore(const TitleData& title) : m_Title(title) {}

    std::optional<std::string> FindByIdentity(SqliteConnection& db, const std::string& provider,
                                              const std::string& subject) const;
    // A new account with the title's starting balances and items, holding the identity.
    std::string Create(SqliteConnection& db, const std::string& provider, const std::string& subject,
                       int64_t nowMs) const;
    // Attaches the identity to the player. With forceLink an identity held by another account is
    // taken from it; without, that is refused.
    void Link(SqliteConnection& db, const std::string& playerId, const std::string& provider,
              const std::string& subject, bool forceLink) const;
    // Stamps the login; returns the time of the previous one, if any.
    std::optional<int64_t> TouchLogin(SqliteConnection& db, const std::string& playerId, int64_t nowMs) const;
    bool Exists(SqliteConnection& db, const std::string& playerId) const;
    void Delete(SqliteConnection& db, const std::string& playerId) const;

    nlohmann::json AccountInfo(SqliteConnection& db, const std::string& playerId) const;
    void SetDisplayName(SqliteConnection& db, const std::string& playerId, const std::string& name) const;

    std::map<std::string, int64_t> Balances(SqliteConnection& db, const std::string& playerId) const;
    nlohmann::json Items(SqliteConnection& db, const std::string& playerId) const;
    // Changes a balance by a non-zero delta; refuses overdrafts and balances past 32 bits.
    int64_t ChangeBalance(SqliteConnection& db, const std::string& playerId, const std::string& code,
                          int64_t delta) const;
    // Sells one catalogue item at the catalogue price; returns the granted (or topped-up) instance.
    nlohmann::json Purchase(SqliteConnection& db, const std::string& playerId, const std::string& itemId,
                            const std::string& currency, int64_t price, int64_t nowMs) const;
    // Uses up `count` uses of an owned instance; one with no uses left stays, at 0.
    int64_t Consume(SqliteConnection& db, const std::string& playerId, const std::string& instanceId,
                    int64_t count) const;

    void UpdateStatistics(SqliteConnection& db, const std::string& playerId,
                          const std::vector<std::pair<std::string, int64_t>>& values) const;
    nlohmann::json Statistics(SqliteConnection& db, const std::string& playerId) const;

    // Sets (value) or removes (none) keys; returns the player's new data version.
    int64_t UpdateUserData(SqliteConnection& db, const std::string& playerId,
                           const std::vector<std::pair<std::string, std::optional<std::string>>>& changes,
                           const std::string& permission, int64_t nowMs) const;
    nlohmann::json UserData(SqliteConnection& db, const std::string& playerId) const;

    void RegisterPush(SqliteConnection& db, const std::string& playerId, const std::string& deviceToken,
                      const std::string& confirmationMessage, int64_t nowMs) const;

private:
    std::string GrantNew(SqliteConnection& db, const std::string& playerId, const TitleData::CatalogItem& item,
                  std::optional<int64_t> uses, const std::string& currency, int64_t price, int64_t nowMs) const;
    nlohmann::json ItemJson(SqliteStatement& row) const;
    nlohmann::json InstanceJson(SqliteConnection& db, const std::string& instanceId) const;

    const TitleData& m_Title;
};

}  // namespace Kestrune::Server
