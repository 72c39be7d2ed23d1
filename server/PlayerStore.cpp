/*
 * Reads and writes the players' records with SQL on the connection each method is given, under the
 * rules of the title data. Create writes the player's row, a first identity, the opening balances
 * and the starting items; Link adds further identities, and FindByIdentity leads from an identity
 * back to the player id. Purchase takes the price through ChangeBalance before it grants the item.
 * Refusals are thrown as ApiError, in places after rows were already written, so the caller's
 * transaction has to undo the work when an exception passes through.
 */
#include "server/PlayerStore.h"

#include <limits>

#include "server/ApiError.h"
#include "server/Crypto.h"
#include "server/TimeText.h"

namespace Kestrune::Server {

namespace {

using nlohmann::json;

// The highest balance, and the highest number of uses a purchase may reach: 2147483647. It is held
// in 64 bits so that a sum just past the limit can still be computed and compared.
constexpr int64_t MaxValue = std::numeric_limits<int32_t>::max();

// ItemJson reads these columns by position, 0 for instance_id to 6 for purchased_ms, so a change
// of order here must be made there too. The trailing space lets callers append their WHERE clause.
const char* const ItemColumns =
    "SELECT instance_id, item_id, item_class, remaining_uses, unit_currency, unit_price, purchased_ms FROM items ";

}  // namespace

// Gives nothing for an identity no player holds, which is no error here: Link takes it to mean
// that the identity is free.
std::optional<std::string> PlayerStore::FindByIdentity(SqlConnection& db, const std::string& provider,
                                                       const std::string& subject) const {
    auto& query = db.Prepare("SELECT player_id FROM identities WHERE provider = ?1 AND subject = ?2");
    query.Bind(provider, subject);
    std::optional<std::string> id;
    if (query.Step()) id = query.Text(0);
    query.Reset();
    return id;
}

std::string PlayerStore::Create(SqlConnection& db, const std::string& provider, const std::string& subject,
                                int64_t nowMs) const {
    std::string id;
    for (;;) {
        id = Crypto::RandomId(8);
        if (!Exists(db, id)) break;
    }
    // The player's row goes in first because the rows that follow refer to it by its id.
    db.Prepare("INSERT INTO players(id, created_ms) VALUES(?1, ?2)").Bind(id, nowMs).Run();
    db.Prepare("INSERT INTO identities(provider, subject, player_id) VALUES(?1, ?2, ?3)")
        .Bind(provider, subject, id)
        .Run();
    for (const TitleData::Currency& currency : m_Title.Currencies()) {
        db.Prepare("INSERT INTO currencies(player_id, code, balance) VALUES(?1, ?2, ?3)")
            .Bind(id, currency.Code, currency.InitialDeposit)
            .Run();
    }
    // All starting items get the same purchase time, so their order in the title data survives
    // only through the order of these inserts, which Items falls back on. Each must be in the
    // catalogue, since the result of FindItem is used without a check.
    for (const TitleData::StartingItem& start : m_Title.StartingInventory()) {
        const TitleData::CatalogItem& item = *m_Title.FindItem(start.ItemId);
        // A starting item carries its catalogue price so the game knows what one more costs.
        std::string currency = item.Prices.empty() ? std::string() : item.Prices.begin()->first;
        int64_t price = item.Prices.empty() ? 0 : item.Prices.begin()->second;
        GrantNew(db, id, item, start.RemainingUses, currency, price, nowMs);
    }
    return id;
}

// An account holds at most one identity per provider, and forceLink does not lift that rule: it
// only lets an identity be taken from another account. Linking an identity the player already has
// succeeds without a change, so a repeated request does no harm.
void PlayerStore::Link(SqlConnection& db, const std::string& playerId, const std::string& provider,
                       const std::string& subject, bool forceLink) const {
    std::optional<std::string> owner = FindByIdentity(db, provider, subject);
    // An identity without an owner compares unequal to every player id, so it goes on to the
    // checks below.
    if (owner == playerId) return;

    auto& mine = db.Prepare("SELECT subject FROM identities WHERE player_id = ?1 AND provider = ?2");
    mine.Bind(playerId, provider);
    bool hasOther = mine.Step();
    mine.Reset();
    if (hasOther) {
        throw ApiError(ApiErrorCode::AccountAlreadyLinked,
                       "This account is already linked to another " + provider + " identity");
    }
    if (owner) {
        if (!forceLink) {
            throw ApiError(ApiErrorCode::LinkedAccountAlreadyClaimed,
                           "This " + provider + " identity is already linked to another account");
        }
        // The former owner's row must go before the insert, or the identity would lead to two
        // players. That account itself stays, with whatever other identities it has.
        db.Prepare("DELETE FROM identities WHERE provider = ?1 AND subject = ?2").Bind(provider, subject).Run();
    }
    db.Prepare("INSERT INTO identities(provider, subject, player_id) VALUES(?1, ?2, ?3)")
        .Bind(provider, subject, playerId)
        .Run();
}

// Returns the login before this one, so the old time has to be read before the update overwrites
// it. The result is empty on a player's first login.
std::optional<int64_t> PlayerStore::TouchLogin(SqlConnection& db, const std::string& playerId,
                                               int64_t nowMs) const {
    auto& query = db.Prepare("SELECT last_login_ms FROM players WHERE id = ?1");
    query.Bind(playerId);
    std::optional<int64_t> previous;
    if (query.Step()) previous = query.OptionalInt(0);
    query.Reset();
    db.Prepare("UPDATE players SET last_login_ms = ?2 WHERE id = ?1").Bind(playerId, nowMs).Run();
    return previous;
}

bool PlayerStore::Exists(SqlConnection& db, const std::string& playerId) const {
    auto& query = db.Prepare("SELECT 1 FROM players WHERE id = ?1");
    bool found = query.Bind(playerId).Step();
    query.Reset();
    return found;
}

void PlayerStore::Delete(SqlConnection& db, const std::string& playerId) const {
    // Everything else of the player goes with it (ON DELETE CASCADE), its tickets included.
    db.Prepare("DELETE FROM players WHERE id = ?1").Bind(playerId).Run();
}

json PlayerStore::AccountInfo(SqlConnection& db, const std::string& playerId) const {
    auto& query = db.Prepare("SELECT created_ms, last_login_ms, display_name FROM players WHERE id = ?1");
    query.Bind(playerId);
    if (!query.Step()) {
        query.Reset();
        throw ApiError(ApiErrorCode::AccountNotFound, "The account no longer exists");
    }
    std::string created = TimeText::Iso8601(query.Int(0));
    json titleInfo = {{"Created", created}, {"isBanned", false}};
    // LastLogin and DisplayName are left out of the reply while their columns are null, not sent
    // as empty values.
    if (auto last = query.OptionalInt(1)) titleInfo["LastLogin"] = TimeText::Iso8601(*last);
    if (!query.IsNull(2)) titleInfo["DisplayName"] = query.Text(2);
    query.Reset();

    json info = {{"PlayFabId", playerId}, {"Created", created}, {"TitleInfo", titleInfo}};
    auto& identities = db.Prepare("SELECT provider, subject FROM identities WHERE player_id = ?1");
    identities.Bind(playerId);
    // Each identity adds a block of its own, so the reply shows which providers are linked. One
    // from a provider not named here is passed over.
    while (identities.Step()) {
        std::string provider = identities.Text(0);
        std::string subject = identities.Text(1);
        if (provider == "facebook") info["FacebookInfo"] = {{"FacebookId", subject}};
        if (provider == "google") info["GooglePlayGamesInfo"] = {{"GooglePlayGamesPlayerId", subject}};
        if (provider == "apple") info["AppleAccountInfo"] = {{"AppleSubjectId", subject}};
        if (provider == "android") info["AndroidDeviceInfo"] = {{"AndroidDeviceId", subject}};
    }
    identities.Reset();
    return info;
}

void PlayerStore::SetDisplayName(SqlConnection& db, const std::string& playerId, const std::string& name) const {
    // RETURNING yields a row only if the update met one, so a player deleted meanwhile is noticed
    // without a separate query.
    auto& update = db.Prepare("UPDATE players SET display_name = ?2 WHERE id = ?1 RETURNING id");
    const bool found = update.Bind(playerId, name).Step();
    update.Reset();
    if (!found) throw ApiError(ApiErrorCode::AccountNotFound, "The account no longer exists");
}

std::map<std::string, int64_t> PlayerStore::Balances(SqlConnection& db, const std::string& playerId) const {
    std::map<std::string, int64_t> balances;
    // Starting every currency of the title at 0 makes one that was added after the account was
    // made appear in the reply although it has no row yet. Stored rows then overwrite the zeros.
    for (const TitleData::Currency& currency : m_Title.Currencies()) balances[currency.Code] = 0;
    auto& query = db.Prepare("SELECT code, balance FROM currencies WHERE player_id = ?1");
    query.Bind(playerId);
    while (query.Step()) balances[query.Text(0)] = query.Int(1);
    query.Reset();
    return balances;
}

// Needs a row selected with ItemColumns. An item since dropped from the catalogue is still listed,
// with an empty DisplayName, and RemainingUses is left out for an instance that has no use count.
json PlayerStore::ItemJson(SqlStatement& row) const {
    std::string itemId = row.Text(1);
    const TitleData::CatalogItem* item = m_Title.FindItem(itemId);
    json out = {
        {"ItemId", itemId},
        {"ItemInstanceId", row.Text(0)},
        {"ItemClass", row.Text(2)},
        {"CatalogVersion", m_Title.CatalogVersion()},
        {"DisplayName", item ? item->DisplayName : std::string()},
        {"PurchaseDate", TimeText::Iso8601(row.Int(6))},
        {"UnitPrice", row.Int(5)},
    };
    if (auto uses = row.OptionalInt(3)) out["RemainingUses"] = *uses;
    if (!row.IsNull(4)) out["UnitCurrency"] = row.Text(4);
    return out;
}

json PlayerStore::Items(SqlConnection& db, const std::string& playerId) const {
    json items = json::array();
    // Oldest first; rowid decides between items with the same purchase time, as the starting items
    // have.
    auto& query = db.Prepare(std::string(ItemColumns) + "WHERE player_id = ?1 ORDER BY purchased_ms, rowid");
    query.Bind(playerId);
    while (query.Step()) items.push_back(ItemJson(query));
    query.Reset();
    return items;
}

// Gives a null JSON value when there is no such instance.
json PlayerStore::InstanceJson(SqlConnection& db, const std::string& instanceId) const {
    auto& query = db.Prepare(std::string(ItemColumns) + "WHERE instance_id = ?1");
    query.Bind(instanceId);
    json out;
    if (query.Step()) out = ItemJson(query);
    query.Reset();
    return out;
}

// Adds delta, which is negative for a charge, and returns the new balance, kept between 0 and
// MaxValue inclusive. refusedAs is put before the amount in the refusal: with a balance of 50, a
// delta of -80 and "the price ", the message ends in "is 50, less than the price 80".
int64_t PlayerStore::ChangeBalance(SqlConnection& db, const std::string& playerId, const std::string& code,
                                   int64_t delta, const char* refusedAs) const {
    if (!m_Title.HasCurrency(code)) {
        throw ApiError(ApiErrorCode::InvalidVirtualCurrency, "Unknown virtual currency \"" + code + "\"");
    }
    if (delta == 0) throw ApiError(ApiErrorCode::NonPositiveValue, "Amount must be greater than 0");
    // The check and the change are one statement, so nothing can come between them.
    int64_t balance = 0;
    // One round is enough unless the balance changed between the two statements. Suppose a charge
    // of 80 is refused at 50 and the query then reads 100: the refusal no longer holds, so the
    // update is tried again.
    for (;;) {
        auto& update = db.Prepare("UPDATE currencies SET balance = balance + ?3 WHERE player_id = ?1 AND code = ?2 "
                                  "AND balance + ?3 >= 0 AND balance + ?3 <= ?4 RETURNING balance");
        update.Bind(playerId, code, delta, MaxValue);
        if (update.Step()) {
            int64_t changed = update.Int(0);
            update.Reset();
            return changed;
        }
        update.Reset();

        // Refused, or a currency the title added after this account was made.
        auto& current = db.Prepare("SELECT balance FROM currencies WHERE player_id = ?1 AND code = ?2");
        current.Bind(playerId, code);
        const bool stored = current.Step();
        balance = stored ? current.Int(0) : 0;
        current.Reset();
        // Where each statement sees the latest commits, another change may have come between the
        // two: the one refusing must see the balance it refused.
        if (!stored || balance + delta < 0 || balance + delta > MaxValue) break;
    }
    const int64_t next = balance + delta;
    if (next < 0) {
        throw ApiError(ApiErrorCode::InsufficientFunds, "Balance of " + code + " is " + std::to_string(balance) +
                                                            ", less than " + refusedAs + std::to_string(-delta));
    }
    if (next > MaxValue) {
        throw ApiError(ApiErrorCode::InvalidParams, "Balance of " + code + " would exceed " + std::to_string(MaxValue));
    }
    // Only a currency without a row gets this far, since a stored balance leaves the loop only
    // when one of the two checks above throws. The missing row counts as 0, so a first deposit of
    // 25 is stored as 25.
    db.Prepare("INSERT INTO currencies(player_id, code, balance) VALUES(?1, ?2, ?3)").Bind(playerId, code, next).Run();
    return next;
}

// Adds a separate instance even if the player already has the item; stacking is decided in
// Purchase. Without a value in uses the instance has no use count, and Consume refuses it.
std::string PlayerStore::GrantNew(SqlConnection& db, const std::string& playerId, const TitleData::CatalogItem& item,
                           std::optional<int64_t> uses, const std::string& currency, int64_t price,
                           int64_t nowMs) const {
    std::string instanceId;
    // The instance id is looked up among all players' items, because InstanceJson finds an item by
    // that id alone.
    for (;;) {
        instanceId = Crypto::RandomId(8);
        auto& query = db.Prepare("SELECT 1 FROM items WHERE instance_id = ?1");
        bool taken = query.Bind(instanceId).Step();
        query.Reset();
        if (!taken) break;
    }
    db.Prepare("INSERT INTO items(instance_id, player_id, item_id, item_class, remaining_uses, unit_currency, "
               "unit_price, purchased_ms) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
        .Bind(instanceId, playerId, item.ItemId, item.ItemClass, uses, currency, price, nowMs)
        .Run();
    return instanceId;
}

// The price sent must equal the catalogue's, so a client with outdated prices is refused instead
// of being charged an amount it did not show. An item with a UsageCount is stacked on the instance
// already owned, while one without can be owned once.
json PlayerStore::Purchase(SqlConnection& db, const std::string& playerId, const std::string& itemId,
                           const std::string& currency, int64_t price, int64_t nowMs) const {
    const TitleData::CatalogItem* item = m_Title.FindItem(itemId);
    if (!item) throw ApiError(ApiErrorCode::ItemNotFound, "No catalogue item \"" + itemId + "\"");
    if (!m_Title.HasCurrency(currency)) {
        throw ApiError(ApiErrorCode::InvalidVirtualCurrency, "Unknown virtual currency \"" + currency + "\"");
    }
    auto listed = item->Prices.find(currency);
    if (listed == item->Prices.end()) {
        throw ApiError(ApiErrorCode::WrongVirtualCurrency, itemId + " is not sold for " + currency);
    }
    if (price != listed->second) {
        throw ApiError(ApiErrorCode::WrongPrice, itemId + " costs " + std::to_string(listed->second) + " " + currency +
                                                     ", not " + std::to_string(price));
    }

    // If there are several instances, the oldest is the one topped up, so repeated purchases keep
    // adding to the same id.
    auto& ownedQuery = db.Prepare("SELECT instance_id FROM items WHERE player_id = ?1 AND item_id = ?2 "
                                  "ORDER BY purchased_ms, rowid LIMIT 1");
    ownedQuery.Bind(playerId, itemId);
    std::optional<std::string> owned;
    if (ownedQuery.Step()) owned = ownedQuery.Text(0);
    ownedQuery.Reset();
    if (owned && !item->UsageCount) {
        throw ApiError(ApiErrorCode::ItemAlreadyOwned, itemId + " is already owned");
    }

    // A free item skips this step, as ChangeBalance refuses a delta of 0. The charge comes before
    // the grant, so a player who cannot pay gets no item; a refusal further down relies on the
    // transaction to give the money back.
    if (price > 0) ChangeBalance(db, playerId, currency, -price, "the price ");

    json granted;
    if (owned) {
        auto& uses = db.Prepare("SELECT remaining_uses FROM items WHERE instance_id = ?1");
        uses.Bind(*owned);
        uses.Step();
        int64_t remaining = uses.Int(0);
        uses.Reset();
        // With 2147483645 uses left and a UsageCount of 5 the limit is 2147483642, so the purchase
        // is refused.
        if (remaining > MaxValue - *item->UsageCount) {
            throw ApiError(ApiErrorCode::InvalidParams, "Too many uses of " + itemId);
        }
        // With 3 uses left and a UsageCount of 5 the instance goes to 8. Its purchase time is left
        // alone, so it keeps its place in the inventory and stays the oldest, while currency and
        // price become those of this purchase.
        db.Prepare("UPDATE items SET remaining_uses = ?2, unit_currency = ?3, unit_price = ?4 WHERE instance_id = ?1")
            .Bind(*owned, remaining + *item->UsageCount, currency, price)
            .Run();
        granted = InstanceJson(db, *owned);
    } else {
        granted = InstanceJson(db, GrantNew(db, playerId, *item, item->UsageCount, currency, price, nowMs));
    }
    // Tells the client how many uses this purchase added, as RemainingUses holds the total after
    // stacking.
    if (item->UsageCount) granted["UsesIncrementedBy"] = *item->UsageCount;
    return granted;
}

int64_t PlayerStore::Consume(SqlConnection& db, const std::string& playerId, const std::string& instanceId,
                             int64_t count) const {
    if (count <= 0) throw ApiError(ApiErrorCode::NonPositiveValue, "ConsumeCount must be greater than 0");
    // An instance used up stays, at 0 uses: the bomb stock is that one instance, and the game
    // keeps consuming it by the id it loaded, also after buying more. As with balances, the check
    // and the change are one statement.
    std::optional<int64_t> remaining;
    // A null use count fails the comparison in the update just as too small a count does, so the
    // query that follows has to tell the two apart. With 2 uses left and a count of 3 nothing
    // changes, 2 is read back and the loop ends in a refusal.
    for (;;) {
        auto& update = db.Prepare("UPDATE items SET remaining_uses = remaining_uses - ?3 WHERE instance_id = ?1 "
                                  "AND player_id = ?2 AND remaining_uses >= ?3 RETURNING remaining_uses");
        update.Bind(instanceId, playerId, count);
        if (update.Step()) {
            int64_t left = update.Int(0);
            update.Reset();
            return left;
        }
        update.Reset();

        auto& query = db.Prepare("SELECT remaining_uses FROM items WHERE instance_id = ?1 AND player_id = ?2");
        query.Bind(instanceId, playerId);
        // An instance of another player is reported like one that does not exist, because both
        // statements also match on the player.
        if (!query.Step()) {
            query.Reset();
            throw ApiError(ApiErrorCode::ItemNotFound, "No item instance \"" + instanceId + "\" in this inventory");
        }
        remaining = query.OptionalInt(0);
        query.Reset();
        // Uses bought between the two statements: the change is tried again.
        if (!remaining || *remaining < count) break;
    }
    if (!remaining) throw ApiError(ApiErrorCode::InvalidParams, "Item instance " + instanceId + " is not consumable");
    throw ApiError(ApiErrorCode::NoRemainingUses, "Item instance " + instanceId + " has " + std::to_string(*remaining) +
                                                      " uses left, not " + std::to_string(count));
}

void PlayerStore::UpdateStatistics(SqlConnection& db, const std::string& playerId,
                                   const std::vector<std::pair<std::string, int64_t>>& values) const {
    // A new value replaces the stored one; it is neither added nor compared with it. If a name
    // occurs twice in the list, the later value stays.
    for (const auto& [name, value] : values) {
        db.Prepare("INSERT INTO statistics(player_id, name, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(player_id, name) DO UPDATE SET value = excluded.value")
            .Bind(playerId, name, value)
            .Run();
    }
}

json PlayerStore::Statistics(SqlConnection& db, const std::string& playerId) const {
    json list = json::array();
    // An overwritten statistic keeps its row, so the list follows the order in which the names
    // were first recorded.
    auto& query = db.Prepare("SELECT name, value, version FROM statistics WHERE player_id = ?1 ORDER BY rowid");
    query.Bind(playerId);
    while (query.Step()) {
        list.push_back({{"StatisticName", query.Text(0)}, {"Value", query.Int(1)}, {"Version", query.Int(2)}});
    }
    query.Reset();
    return list;
}

// A change without a value removes its key, and removing an absent key is no error. Changes are
// applied in order, so the last one for a key counts, and the one permission goes to all keys
// written. The version rises by one per call, not per change: three changes at version 7 return 8,
// and so would an empty list.
int64_t PlayerStore::UpdateUserData(SqlConnection& db, const std::string& playerId,
                                    const std::vector<std::pair<std::string, std::optional<std::string>>>& changes,
                                    const std::string& permission, int64_t nowMs) const {
    for (const auto& [key, value] : changes) {
        if (value) {
            db.Prepare("INSERT INTO user_data(player_id, key, value, permission, updated_ms) VALUES(?1, ?2, ?3, ?4, ?5) "
                       "ON CONFLICT(player_id, key) DO UPDATE SET value = excluded.value, "
                       "permission = excluded.permission, updated_ms = excluded.updated_ms")
                .Bind(playerId, key, *value, permission, nowMs)
                .Run();
        } else {
            db.Prepare("DELETE FROM user_data WHERE player_id = ?1 AND key = ?2").Bind(playerId, key).Run();
        }
    }
    // Deleted meanwhile: what was written above goes with the refusal.
    auto& version = db.Prepare("UPDATE players SET data_version = data_version + 1 WHERE id = ?1 RETURNING data_version");
    version.Bind(playerId);
    if (!version.Step()) {
        version.Reset();
        throw ApiError(ApiErrorCode::AccountNotFound, "The account no longer exists");
    }
    const int64_t result = version.Int(0);
    version.Reset();
    return result;
}

json PlayerStore::UserData(SqlConnection& db, const std::string& playerId) const {
    // Starting from an object makes a player without data get {} and not null.
    json data = json::object();
    auto& query = db.Prepare("SELECT key, value, permission, updated_ms FROM user_data WHERE player_id = ?1 ORDER BY key");
    query.Bind(playerId);
    while (query.Step()) {
        data[query.Text(0)] = {{"Value", query.Text(1)},
                               {"LastUpdated", TimeText::Iso8601(query.Int(3))},
                               {"Permission", query.Text(2)}};
    }
    query.Reset();
    return data;
}

// A player has one registration at most: registering again replaces the token, so the device
// registered last is the one on record.
void PlayerStore::RegisterPush(SqlConnection& db, const std::string& playerId, const std::string& deviceToken,
                               const std::string& confirmationMessage, int64_t nowMs) const {
    db.Prepare("INSERT INTO push_registrations(player_id, device_token, confirmation_message, registered_ms) "
               "VALUES(?1, ?2, ?3, ?4) ON CONFLICT(player_id) DO UPDATE SET device_token = excluded.device_token, "
               "confirmation_message = excluded.confirmation_message, registered_ms = excluded.registered_ms")
        .Bind(playerId, deviceToken, confirmationMessage, nowMs)
        .Run();
}

}  // namespace Kestrune::Server
