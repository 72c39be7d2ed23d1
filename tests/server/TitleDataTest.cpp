// The title data file: the shipped one, and bad files that must be refused with a clear reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/TitleData.h"

namespace Kestrune::Server::Tests {
namespace {

TEST(TitleData, ShippedFileHasTheGameCatalogueAndStartingWallet) {
    TitleData title = TitleData::LoadFile(TitleData::DefaultFile());
    const TitleData::CatalogItem* bomb = title.FindItem("bomb_0");
    // A fatal assertion, because the lines below dereference the pointer; the same goes for the
    // size check before index 0.
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->ItemClass, "Bomb");
    EXPECT_EQ(bomb->Prices.at("CN"), 50);
    EXPECT_EQ(bomb->UsageCount, 1);
    ASSERT_EQ(title.StartingInventory().size(), 1u);
    EXPECT_EQ(title.StartingInventory()[0].ItemId, "bomb_0");
    EXPECT_EQ(title.StartingInventory()[0].RemainingUses, 4);
    // Comparing whole maps makes the order of the currencies irrelevant, while an additional or
    // missing code still fails the test.
    std::map<std::string, int64_t> deposits;
    for (const auto& currency : title.Currencies()) deposits[currency.Code] = currency.InitialDeposit;
    EXPECT_EQ(deposits, (std::map<std::string, int64_t>{{"CN", 500}, {"GM", 0}}));
}

// Parses each text under the name "test.json" and expects a std::runtime_error whose message
// starts with that name and contains the case's Expected fragment.
TEST(TitleData, BadFilesAreRefusedNamingTheFault) {
    // A bare member without outer braces, to be spliced into the cases below. It declares CN
    // alone, which is why a price in GM counts as an unknown currency.
    const std::string currencies = R"("VirtualCurrencies": {"CN": {"InitialDeposit": 500}})";
    struct Case {
        const char* Name;
        std::string Text;
        const char* Expected;
    };
    // Each text breaks one rule and keeps the rest plausible, so the fragment shows which check
    // refused it. In the last case, item "a" has no Consumable block, so its RemainingUses of 2 is
    // refused.
    const std::vector<Case> cases = {
        {"not JSON", "{\"TitleId\": ", "not valid JSON"},
        {"no title id", "{" + currencies + ", \"Catalog\": []}", "TitleId"},
        {"no currencies", R"({"TitleId": "T", "Catalog": []})", "VirtualCurrencies"},
        {"bad currency code", R"({"TitleId": "T", "VirtualCurrencies": {"c n": {}}, "Catalog": []})", "currency code"},
        {"negative deposit", R"({"TitleId": "T", "VirtualCurrencies": {"CN": {"InitialDeposit": -1}}, "Catalog": []})",
         "InitialDeposit"},
        {"price in unknown currency",
         R"({"TitleId": "T", )" + currencies + R"(, "Catalog": [{"ItemId": "a", "ItemClass": "A", "VirtualCurrencyPrices": {"GM": 1}}]})",
         "unknown currency"},
        {"duplicate item",
         R"({"TitleId": "T", )" + currencies +
             R"(, "Catalog": [{"ItemId": "a", "ItemClass": "A", "VirtualCurrencyPrices": {}}, {"ItemId": "a", "ItemClass": "A", "VirtualCurrencyPrices": {}}]})",
         "twice"},
        {"zero usage count",
         R"({"TitleId": "T", )" + currencies +
             R"(, "Catalog": [{"ItemId": "a", "ItemClass": "A", "VirtualCurrencyPrices": {}, "Consumable": {"UsageCount": 0}}]})",
         "UsageCount"},
        {"starting item not in catalogue",
         R"({"TitleId": "T", )" + currencies + R"(, "Catalog": [], "StartingInventory": [{"ItemId": "a"}]})",
         "not in the catalogue"},
        {"uses on a durable starting item",
         R"({"TitleId": "T", )" + currencies +
             R"(, "Catalog": [{"ItemId": "a", "ItemClass": "A", "VirtualCurrencyPrices": {}}], "StartingInventory": [{"ItemId": "a", "RemainingUses": 2}]})",
         "not consumable"},
    };
    for (const Case& c : cases) {
        try {
            TitleData::Parse(c.Text, "test.json");
            // Records the failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << c.Name << ": accepted";
        } catch (const std::runtime_error& error) {
            std::string message = error.what();
            // Searching backwards from position 0 can match only at the start: the result is 0
            // with the prefix and npos without it.
            EXPECT_EQ(message.rfind("test.json: ", 0), 0u) << c.Name << ": " << message;
            EXPECT_NE(message.find(c.Expected), std::string::npos) << c.Name << ": " << message;
        }
    }
    // A file that cannot be opened must raise the same exception type; its message is not checked.
    EXPECT_THROW(TitleData::LoadFile("/nonexistent/title.json"), std::runtime_error);
}

}  // namespace
}  // namespace Kestrune::Server::Tests
