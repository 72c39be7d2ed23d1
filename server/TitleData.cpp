/*
 * Turns the title's JSON text into a checked TitleData and finds the file to read it from.
 * LoadFile reads the file and hands it to Parse, which works in a fixed order: currencies first,
 * then the catalogue, whose prices must name known currencies, then the starting inventory, whose
 * items must be in the catalogue. The first fault found ends the work with a std::runtime_error
 * that begins with the origin, so no half-filled object is returned. Last, Parse builds the JSON
 * form of the catalogue once, for CatalogJson to hand out.
 */
#include "server/TitleData.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "BuildSettings.h"

namespace Kestrune::Server {

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& origin, const std::string& message) {
    throw std::runtime_error(origin + ": " + message);
}

std::string RequireText(const json& object, const char* key, const std::string& where,
                        const std::string& origin) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get<std::string>().empty()) {
        Fail(origin, where + " needs a non-empty text \"" + key + "\"");
    }
    return it->get<std::string>();
}

// Unlike RequireText, this treats a missing key and a value of another type alike: both give an
// empty string.
std::string OptionalText(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Accepts integers from `minimum` to 2147483647. A number written as 5.0 is stored as a float and
// is refused.
int64_t RequireCount(const json& value, int64_t minimum, const std::string& where,
                     const std::string& origin) {
    if (!value.is_number_integer()) Fail(origin, where + " must be a whole number");
    // An unsigned value too large for int64_t turns negative here, e.g. 18446744073709551615
    // becomes -1, and then falls below the minimum, which is 0 or 1 for the callers in Parse.
    int64_t n = value.get<int64_t>();
    if (n < minimum || n > 2147483647) {
        Fail(origin, where + " must be between " + std::to_string(minimum) + " and 2147483647");
    }
    return n;
}

// One to eight characters, capital ASCII letters or digits: "CN" passes, "cn" and "" do not.
bool ValidCurrencyCode(const std::string& code) {
    if (code.empty() || code.size() > 8) return false;
    for (char c : code) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

}  // namespace

TitleData TitleData::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path, "cannot open the title data file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The path goes along as the origin, so faults in the content name the file too.
    return Parse(buffer.str(), path);
}

// Uses the path set at build time if that file exists, else a relative path, which depends on the
// folder the program is run from.
std::string TitleData::DefaultFile() {
#ifdef KESTRUNE_SERVER_DEFAULT_TITLE_FILE
    if (std::filesystem::exists(KESTRUNE_SERVER_DEFAULT_TITLE_FILE)) {
        return KESTRUNE_SERVER_DEFAULT_TITLE_FILE;
    }
#endif
    return "assets/server/title.json";
}

std::string TitleData::FileNextTo(const std::filesystem::path& programDir) {
    if (!programDir.empty()) {
        const auto installed =
            (programDir / BuildSettings::InstalledAssetsFromProgram / "server/title.json").lexically_normal();
        std::error_code ec;
        // With an error_code, a path that cannot be examined counts as not found instead of
        // throwing, and DefaultFile takes over.
        if (std::filesystem::is_regular_file(installed, ec)) return installed.string();
    }
    return DefaultFile();
}

TitleData TitleData::Parse(const std::string& text, const std::string& origin) {
    // The `false` turns parse exceptions off; bad text comes back as a discarded value, so the
    // fault can be reported with its origin.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) Fail(origin, "not valid JSON");
    if (!root.is_object()) Fail(origin, "the top level must be an object");

    TitleData data;
    data.m_TitleId = RequireText(root, "TitleId", "the title", origin);
    // Only a missing key gives "main"; a key that is present but empty or not text is a fault.
    data.m_CatalogVersion = root.contains("CatalogVersion")
                                ? RequireText(root, "CatalogVersion", "the title", origin)
                                : "main";

    auto currencies = root.find("VirtualCurrencies");
    if (currencies == root.end() || !currencies->is_object() || currencies->empty()) {
        Fail(origin, "\"VirtualCurrencies\" must be a non-empty object");
    }
    // nlohmann::json keeps object keys sorted, so m_Currencies ends up in order of code, not in
    // the order of the file.
    for (auto& [code, entry] : currencies->items()) {
        if (!ValidCurrencyCode(code)) Fail(origin, "bad currency code \"" + code + "\"");
        if (!entry.is_object()) Fail(origin, "currency " + code + " must be an object");
        Currency currency;
        currency.Code = code;
        currency.DisplayName = OptionalText(entry, "DisplayName");
        currency.InitialDeposit = entry.contains("InitialDeposit")
            ? RequireCount(entry["InitialDeposit"], 0, "InitialDeposit of " + code, origin)
            : 0;
        data.m_Currencies.push_back(currency);
    }

    auto catalog = root.find("Catalog");
    if (catalog == root.end() || !catalog->is_array()) Fail(origin, "\"Catalog\" must be a list");
    std::set<std::string> ids;
    for (const json& entry : *catalog) {
        if (!entry.is_object()) Fail(origin, "every catalogue entry must be an object");
        CatalogItem item;
        item.ItemId = RequireText(entry, "ItemId", "a catalogue entry", origin);
        // insert reports false in `second` when the id was already there, which catches duplicates
        // that would leave FindItem returning only the first.
        if (!ids.insert(item.ItemId).second) Fail(origin, "item " + item.ItemId + " is listed twice");
        item.ItemClass = RequireText(entry, "ItemClass", "item " + item.ItemId, origin);
        item.DisplayName = OptionalText(entry, "DisplayName");
        item.Description = OptionalText(entry, "Description");
        auto prices = entry.find("VirtualCurrencyPrices");
        if (prices == entry.end() || !prices->is_object()) {
            Fail(origin, "item " + item.ItemId + " needs \"VirtualCurrencyPrices\"");
        }
        for (auto& [code, price] : prices->items()) {
            // This works on the half-built `data` because m_Currencies is already complete at this
            // point.
            if (!data.HasCurrency(code)) {
                Fail(origin, "item " + item.ItemId + " is priced in unknown currency " + code);
            }
            // A price of 0 is allowed, and an empty price object leaves the item with no prices.
            item.Prices[code] = RequireCount(price, 0, "price of " + item.ItemId, origin);
        }
        if (entry.contains("Consumable")) {
            // operator[] on a const json needs the key to exist, hence the contains check before
            // it.
            const json& consumable = entry["Consumable"];
            if (!consumable.is_object() || !consumable.contains("UsageCount")) {
                Fail(origin, "item " + item.ItemId + ": \"Consumable\" needs \"UsageCount\"");
            }
            // The minimum is 1, so a consumable always grants at least one use; UsageCount stays
            // unset for durable items.
            item.UsageCount = RequireCount(consumable["UsageCount"], 1,
                                           "UsageCount of " + item.ItemId, origin);
        }
        data.m_Catalog.push_back(item);
    }

    if (root.contains("StartingInventory")) {
        const json& starting = root["StartingInventory"];
        if (!starting.is_array()) Fail(origin, "\"StartingInventory\" must be a list");
        std::set<std::string> startingIds;
        for (const json& entry : starting) {
            if (!entry.is_object()) Fail(origin, "every starting item must be an object");
            StartingItem item;
            item.ItemId = RequireText(entry, "ItemId", "a starting item", origin);
            if (!startingIds.insert(item.ItemId).second) {
                Fail(origin, "starting item " + item.ItemId + " is listed twice");
            }
            // The lookup needs m_Catalog to be filled, so this part has to stay after the
            // catalogue loop.
            const CatalogItem* catalogItem = data.FindItem(item.ItemId);
            if (!catalogItem) Fail(origin, "starting item " + item.ItemId + " is not in the catalogue");
            // A consumable starts with its own RemainingUses or, without one, the catalogue's
            // UsageCount: with a UsageCount of 1, an entry saying 4 starts with 4 and an entry
            // saying nothing starts with 1. Durable items keep RemainingUses unset and may not
            // name it.
            if (catalogItem->UsageCount) {
                item.RemainingUses = entry.contains("RemainingUses")
                    ? RequireCount(entry["RemainingUses"], 1, "RemainingUses of " + item.ItemId, origin)
                    : *catalogItem->UsageCount;
            } else if (entry.contains("RemainingUses")) {
                Fail(origin, "starting item " + item.ItemId + " is not consumable");
            }
            data.m_StartingInventory.push_back(item);
        }
    }

    // Starting from an explicit array keeps an empty catalogue as [] rather than null.
    data.m_CatalogJson = json::array();
    for (const CatalogItem& item : data.m_Catalog) {
        json prices = json::object();
        for (auto& [code, price] : item.Prices) prices[code] = price;
        json entry = {
            {"ItemId", item.ItemId},
            {"ItemClass", item.ItemClass},
            {"CatalogVersion", data.m_CatalogVersion},
            {"DisplayName", item.DisplayName},
            {"Description", item.Description},
            {"VirtualCurrencyPrices", prices},
            {"IsStackable", false},
            {"IsTradable", false},
            {"IsLimitedEdition", false},
        };
        // The key is left out for durable items, so its presence marks a consumable.
        if (item.UsageCount) entry["Consumable"] = {{"UsageCount", *item.UsageCount}};
        data.m_CatalogJson.push_back(entry);
    }
    return data;
}

bool TitleData::HasCurrency(const std::string& code) const {
    for (const Currency& currency : m_Currencies) {
        if (currency.Code == code) return true;
    }
    return false;
}

// Returns a pointer into m_Catalog, or null for an unknown id. It must not be used after this
// object is gone.
const TitleData::CatalogItem* TitleData::FindItem(const std::string& itemId) const {
    for (const CatalogItem& item : m_Catalog) {
        if (item.ItemId == itemId) return &item;
    }
    return nullptr;
}

}  // namespace Kestrune::Server
