#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Kestrune::Server {

// The title's fixed data: currencies with what a new account starts with, the item catalogue and
// the starting inventory. Read once from a JSON file:
//
// {
//   "TitleId": "KESTRUNE",
//   "CatalogVersion": "main",
//   "VirtualCurrencies": { "CN": { "DisplayName": "Coins", "InitialDeposit": 500 }, ... },
//   "Catalog": [ { "ItemId": "bomb_0", "ItemClass": "Bomb", "DisplayName": "Bomb",
//                  "VirtualCurrencyPrices": { "CN": 50 }, "Consumable": { "UsageCount": 1 } }, ... ],
//   "StartingInventory": [ { "ItemId": "bomb_0", "RemainingUses": 4 } ]
// }
//
// An item with "Consumable" has uses; buying one already owned adds UsageCount uses to the owned
// instance. Other items are durable and owned at most once.
class TitleData {
public:
    struct Currency {
        std::string Code;
        std::string DisplayName;
        int64_t InitialDeposit = 0;
    };
    struct CatalogItem {
        std::string ItemId;
        std::string ItemClass;
        std::string DisplayName;
        std::string Description;
        std::map<std::string, int64_t> Prices;
        std::optional<int64_t> UsageCount;  // set for consumables
    };
    struct StartingItem {
        std::string ItemId;
        std::optional<int64_t> RemainingUses;
    };

    // Throws std::runtime_error naming the file and the fault for unreadable or invalid data.
    static TitleData LoadFile(const std::string& path);
    static TitleData Parse(const std::string& text, const std::string& origin = "title data");
    // The file shipped with the sources (assets/server/title.json).
    static std::string DefaultFile();
    // What a server program in `programDir` starts with when no file is named: the installed
    // copy (bin/../share/kestrune/server/title.json), else DefaultFile().
    static std::string FileNextTo(const std::filesystem::path& programDir);

    const std::string& TitleId() const { return m_TitleId; }
    const std::string& CatalogVersion() const { return m_CatalogVersion; }
    const std::vector<Currency>& Currencies() const { return m_Currencies; }
    const std::vector<StartingItem>& StartingInventory() const { return m_StartingInventory; }
    bool HasCurrency(const std::string& code) const;
    const CatalogItem* FindItem(const std::string& itemId) const;
    // The catalogue as the Client API lists it (ItemId, ItemClass, VirtualCurrencyPrices, ...).
    const nlohmann::json& CatalogJson() const { return m_CatalogJson; }

private:
    std::string m_TitleId;
    std::string m_CatalogVersion;
    std::vector<Currency> m_Currencies;
    std::vector<CatalogItem> m_Catalog;
    std::vector<StartingItem> m_StartingInventory;
    nlohmann::json m_CatalogJson;
};

}  // namespace Kestrune::Server
