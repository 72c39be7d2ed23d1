/*
 * Turns the JSON answers of the client API into typed results and rejects a member of the wrong
 * kind with a ClientJsonError that says where it is. A Read wraps its object in Members, which
 * looks up names, checks types and writes into the result; nested objects get a Members of their
 * own with a longer path. An absent or null member leaves its field as it was. Fields are written
 * as they are read, so a Read that throws can leave its result partly filled.
 */
#include "game/backend/ClientJson.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Kestrune::PlayFab {

using nlohmann::json;

namespace {

// Changes ASCII letters only and ignores the locale; other bytes are compared as they stand.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// An empty path means the top level: "" and "Items" give "Items", while "Items[2]" and "UnitPrice"
// give "Items[2].UnitPrice".
std::string Join(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

// The members of one JSON object, read with the path of the object for messages.
class Members {
public:
    // Only an object gets past this check, so the readers below need not repeat it. The JSON is
    // held by reference and must outlive this object.
    Members(const json& j, std::string path) : m_Json(j), m_Path(std::move(path)) {
        if (!j.is_object()) throw ClientJsonError((m_Path.empty() ? std::string("the answer") : m_Path) +
                                                  " must be an object");
    }

    // Folds null into absent, which is why the readers below have no case for null.
    const json* Get(std::string_view name) const {
        const json* v = ClientJson::Find(m_Json, name);
        return v && !v->is_null() ? v : nullptr;
    }
    std::string PathOf(std::string_view name) const { return Join(m_Path, name); }

    void Text(std::string_view name, std::string& out) const {
        if (const json* v = Get(name)) out = AsText(*v, PathOf(name));
    }
    // With an optional that starts out empty, the caller can tell an absent member from an empty
    // text.
    void Text(std::string_view name, std::optional<std::string>& out) const {
        if (const json* v = Get(name)) out = AsText(*v, PathOf(name));
    }
    void Bool(std::string_view name, bool& out) const {
        if (const json* v = Get(name)) {
            if (!v->is_boolean()) throw ClientJsonError(PathOf(name) + " must be true or false");
            out = v->get<bool>();
        }
    }
    void Int(std::string_view name, int& out) const {
        if (const json* v = Get(name)) out = AsInt(*v, PathOf(name));
    }
    void Int(std::string_view name, std::optional<int>& out) const {
        if (const json* v = Get(name)) out = AsInt(*v, PathOf(name));
    }
    void Unsigned(std::string_view name, uint32_t& out) const {
        if (const json* v = Get(name)) out = AsUnsigned(*v, PathOf(name));
    }
    void Number(std::string_view name, double& out) const {
        if (const json* v = Get(name)) {
            if (!v->is_number()) throw ClientJsonError(PathOf(name) + " must be a number");
            out = v->get<double>();
        }
    }

    static std::string AsText(const json& v, const std::string& path) {
        if (!v.is_string()) throw ClientJsonError(path + " must be text");
        return v.get<std::string>();
    }
    // Accepts a whole number in each form the parser produces: 5 is unsigned, -5 is signed and 5.0
    // is a float. For AsInt, 3.0 gives 3, 3.5 is refused and 3000000000 is out of range.
    static int64_t AsWhole(const json& v, const std::string& path, int64_t lo, int64_t hi) {
        int64_t value = 0;
        // This test has to come first, because is_number_integer is true for unsigned values as
        // well. The limit is compared before the cast, since a value above the int64_t maximum
        // would not survive it; `hi` must not be negative for that comparison to hold.
        if (v.is_number_unsigned()) {
            uint64_t u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(hi)) throw ClientJsonError(path + " is out of range");
            value = static_cast<int64_t>(u);
        } else if (v.is_number_integer()) {
            value = v.get<int64_t>();
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            // The range is checked before the cast because converting a double that does not fit
            // int64_t is undefined. The 32-bit limits passed in by the callers are exact as
            // doubles, so the comparison loses nothing.
            if (!std::isfinite(d) || std::floor(d) != d || d < static_cast<double>(lo) || d > static_cast<double>(hi))
                throw ClientJsonError(path + " must be a whole number in range");
            value = static_cast<int64_t>(d);
        } else {
            throw ClientJsonError(path + " must be a whole number");
        }
        // Catches what the integer branches let through, such as -1 for AsUnsigned, where `lo` is
        // 0.
        if (value < lo || value > hi) throw ClientJsonError(path + " is out of range");
        return value;
    }
    static int AsInt(const json& v, const std::string& path) {
        return static_cast<int>(
            AsWhole(v, path, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
    static uint32_t AsUnsigned(const json& v, const std::string& path) {
        return static_cast<uint32_t>(AsWhole(v, path, 0, std::numeric_limits<uint32_t>::max()));
    }

    // A list member read element by element; none when absent or null.
    template <typename T>
    void List(std::string_view name, std::optional<std::vector<T>>& out) const {
        const json* v = Get(name);
        if (!v) return;
        std::string path = PathOf(name);
        if (!v->is_array()) throw ClientJsonError(path + " must be a list");
        // The items are gathered aside and moved out only when the whole list has been read, so
        // one bad element leaves `out` untouched. An empty list still sets `out`, to an empty
        // vector.
        std::vector<T> items;
        items.reserve(v->size());
        for (size_t i = 0; i < v->size(); ++i) {
            T item{};
            // The element type picks the Read overload, and the index counts from 0: a price of -1
            // in the third inventory item is reported as "Inventory[2].UnitPrice is out of range".
            ClientJson::Read((*v)[i], item, path + "[" + std::to_string(i) + "]");
            items.push_back(std::move(item));
        }
        out = std::move(items);
    }
    template <typename T>
    void List(std::string_view name, std::vector<T>& out) const {
        // The optional keeps absent and empty apart: an absent list leaves the old contents in
        // place, an empty one replaces them.
        std::optional<std::vector<T>> list;
        List(name, list);
        if (list) out = std::move(*list);
    }

    template <typename V, typename Convert>
    void Map(std::string_view name, std::optional<std::map<std::string, V>>& out, Convert convert) const {
        const json* v = Get(name);
        if (!v) return;
        std::string path = PathOf(name);
        if (!v->is_object()) throw ClientJsonError(path + " must be an object");
        std::map<std::string, V> values;
        // Values go to `convert` as they are, without the null rule of Get, so a null price or
        // balance is an error and not a skipped entry.
        for (const auto& [key, value] : v->items()) values[key] = convert(value, path + "." + key);
        out = std::move(values);
    }

private:
    const json& m_Json;
    std::string m_Path;
};

}  // namespace

// An exact name wins; only without one are the members scanned ignoring case, and the first match
// is taken. The pointer leads into `object`, so it is good only while that value lives unchanged.
// Anything but an object simply has no members.
const json* ClientJson::Find(const json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    if (auto exact = object.find(name); exact != object.end()) return &*exact;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (SameIgnoringCase(it.key(), name)) return &it.value();
    return nullptr;
}

void ClientJson::Read(const json& j, ItemInstance& out, const std::string& path) {
    Members m(j, path);
    m.Text("ItemId", out.ItemId);
    m.Text("ItemInstanceId", out.ItemInstanceId);
    m.Text("ItemClass", out.ItemClass);
    m.Text("DisplayName", out.DisplayName);
    m.Text("CatalogVersion", out.CatalogVersion);
    m.Text("PurchaseDate", out.PurchaseDate);
    m.Int("RemainingUses", out.RemainingUses);
    m.Unsigned("UnitPrice", out.UnitPrice);
    m.Text("UnitCurrency", out.UnitCurrency);
}

void ClientJson::Read(const json& j, CatalogItem& out, const std::string& path) {
    Members m(j, path);
    m.Text("ItemId", out.ItemId);
    m.Text("ItemClass", out.ItemClass);
    m.Text("CatalogVersion", out.CatalogVersion);
    m.Text("DisplayName", out.DisplayName);
    m.Text("Description", out.Description);
    // The field is a plain map, so the prices are read into an optional first: without the member
    // the old prices stay, with it the whole map is replaced.
    std::optional<std::map<std::string, uint32_t>> prices;
    m.Map("VirtualCurrencyPrices", prices, &Members::AsUnsigned);
    if (prices) out.VirtualCurrencyPrices = std::move(*prices);
    if (const json* consumable = m.Get("Consumable")) {
        Members c(*consumable, m.PathOf("Consumable"));
        uint32_t uses = 0;
        // The count is set only when the member is there, so a consumable without one leaves
        // UsageCount as it was, while a count of 0 is stored as 0.
        if (c.Get("UsageCount")) {
            c.Unsigned("UsageCount", uses);
            out.UsageCount = uses;
        }
    }
}

void ClientJson::Read(const json& j, StatisticValue& out, const std::string& path) {
    Members m(j, path);
    m.Text("StatisticName", out.StatisticName);
    m.Int("Value", out.Value);
    m.Unsigned("Version", out.Version);
}

void ClientJson::Read(const json& j, UserDataRecord& out, const std::string& path) {
    Members m(j, path);
    m.Text("Value", out.Value);
    m.Text("LastUpdated", out.LastUpdated);
    m.Text("Permission", out.Permission);
}

void ClientJson::Read(const json& j, GetUserInventoryResult& out, const std::string& path) {
    Members m(j, path);
    m.List("Inventory", out.Inventory);
    m.Map("VirtualCurrency", out.VirtualCurrency, &Members::AsInt);
}

void ClientJson::Read(const json& j, LoginResult& out, const std::string& path) {
    Members m(j, path);
    m.Text("PlayFabId", out.PlayFabId);
    m.Text("SessionTicket", out.SessionTicket);
    m.Bool("NewlyCreated", out.NewlyCreated);
    m.Text("LastLoginTime", out.LastLoginTime);
    if (const json* payload = m.Get("InfoResultPayload")) {
        Members p(*payload, m.PathOf("InfoResultPayload"));
        // Each level is built in a local and moved up once complete. A fault deep in the account
        // data therefore leaves the old payload in place, although the login fields above have
        // already been written. A payload without AccountInfo is still assigned.
        GetPlayerCombinedInfoResultPayload result;
        if (const json* account = p.Get("AccountInfo")) {
            Members a(*account, p.PathOf("AccountInfo"));
            UserAccountInfo info;
            a.Text("PlayFabId", info.PlayFabId);
            a.Text("Created", info.Created);
            if (const json* title = a.Get("TitleInfo")) {
                Members t(*title, a.PathOf("TitleInfo"));
                UserTitleInfo titleInfo;
                t.Text("DisplayName", titleInfo.DisplayName);
                t.Text("Created", titleInfo.Created);
                t.Text("LastLogin", titleInfo.LastLogin);
                info.TitleInfo = std::move(titleInfo);
            }
            result.AccountInfo = std::move(info);
        }
        out.InfoResultPayload = std::move(result);
    }
}

// There are no fields to take over; the temporary is built for its constructor's check, so {}
// passes and a list throws.
void ClientJson::Read(const json& j, LinkFacebookAccountResult&, const std::string& path) { Members(j, path); }

void ClientJson::Read(const json& j, LinkGooglePlayGamesServicesAccountResult&, const std::string& path) {
    Members(j, path);
}

void ClientJson::Read(const json& j, UpdatePlayerStatisticsResult&, const std::string& path) { Members(j, path); }

void ClientJson::Read(const json& j, UpdateUserDataResult& out, const std::string& path) {
    Members m(j, path);
    m.Unsigned("DataVersion", out.DataVersion);
}

void ClientJson::Read(const json& j, PurchaseItemResult& out, const std::string& path) {
    Members m(j, path);
    m.List("Items", out.Items);
}

void ClientJson::Read(const json& j, ConsumeItemResult& out, const std::string& path) {
    Members m(j, path);
    m.Text("ItemInstanceId", out.ItemInstanceId);
    m.Int("RemainingUses", out.RemainingUses);
}

void ClientJson::Read(const json& j, ExecuteCloudScriptResult& out, const std::string& path) {
    Members m(j, path);
    m.Text("FunctionName", out.FunctionName);
    m.Int("Revision", out.Revision);
    m.Number("ExecutionTimeSeconds", out.ExecutionTimeSeconds);
    // Taken over as raw JSON with no check of its type. A null result counts as absent and leaves
    // the field as it was.
    if (const json* result = m.Get("FunctionResult")) out.FunctionResult = *result;
    // A failed script is reported as data and not as an exception: this Read succeeds, and the
    // caller has to look at Error.
    if (const json* error = m.Get("Error")) {
        Members e(*error, m.PathOf("Error"));
        ScriptExecutionError scriptError;
        e.Text("Error", scriptError.Error);
        e.Text("Message", scriptError.Message);
        e.Text("StackTrace", scriptError.StackTrace);
        out.Error = std::move(scriptError);
    }
}

void ClientJson::Read(const json& j, PlayFabInitialDataModel& out, const std::string& path) {
    Members m(j, path);
    if (const json* inventory = m.Get("Inventory")) {
        GetUserInventoryResult result;
        // The longer path keeps messages exact: a wrong id in the first item reads
        // "Inventory.Inventory[0].ItemId must be text".
        Read(*inventory, result, m.PathOf("Inventory"));
        out.Inventory = std::move(result);
    }
    m.List("Statistics", out.Statistics);
    m.List("Catalog", out.Catalog);
    // Each value is an object of its own, so the conversion is another Read. Map supplies the path
    // with the key in it, as in "Data.Level.Value must be text".
    m.Map("Data", out.Data, [](const json& value, const std::string& at) {
        UserDataRecord record;
        Read(value, record, at);
        return record;
    });
}

}  // namespace Kestrune::PlayFab
