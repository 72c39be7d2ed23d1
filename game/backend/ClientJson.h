#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/backend/CatalogItem.h"
#include "game/backend/ConsumeItemResult.h"
#include "game/backend/ExecuteCloudScriptResult.h"
#include "game/backend/GetUserInventoryResult.h"
#include "game/backend/LinkFacebookAccountResult.h"
#include "game/backend/LinkGooglePlayGamesServicesAccountResult.h"
#include "game/backend/LoginResult.h"
#include "game/backend/PlayFabInitialDataModel.h"
#include "game/backend/PurchaseItemResult.h"
#include "game/backend/StatisticValue.h"
#include "game/backend/UpdatePlayerStatisticsResult.h"
#include "game/backend/UpdateUserDataResult.h"
#include "game/backend/UserDataRecord.h"

namespace Kestrune::PlayFab {

// A backend answer that does not have the shape of its result; the message names the member.
class ClientJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the Client API's result objects from JSON. Member names match exactly first, then
// without regard to case, as the cloud function's answer needs; unknown members are ignored,
// absent or null members leave the default, a member of the wrong type throws ClientJsonError.
class ClientJson {
public:
    static const nlohmann::json* Find(const nlohmann::json& object, std::string_view name);

    static void Read(const nlohmann::json& j, ItemInstance& out, const std::string& path = "");
    static void Read(const nlohmann::json& j, CatalogItem& out, const std::string& path = "");
    static void Read(const nlohmann::json& j, StatisticValue& out, const std::string& path = "");
    static void Read(const nlohmann::json& j, UserDataRecord& out, const std::string& path = "");
    static void Read(const nlohmann::json& j, GetUserInventoryResult& out, const std::string& path = "");
    static void Read(const nlohmann::json& j, LoginResult& out, const std::string& path = "");
    static void Read(const nlohmann::json& j, LinkFacebookAccountResult& out, const std::string& path = "");
    static void Read(const nlohmann::json& j, LinkGooglePlayGamesServicesAccountResult& out,
                     const std::string& path = "");
    static void Read(const nlohmann::json& j, UpdatePlayerStatisticsResult& out, const std::string& path = "");
    static void Read(const nlohmann::json& j, UpdateUserDataResult& out, const std::string& path = "");
    static void Read(const nlohmann::json& j, PurchaseItemResult& out, const std::string& path = "");
    static void Read(const nlohmann::json& j, ConsumeItemResult& out, const std::string& path = "");
    static void Read(const nlohmann::json& j, ExecuteCloudScriptResult& out, const std::string& path = "");
    static void Read(const nlohmann::json& j, PlayFabInitialDataModel& out, const std::string& path = "");

    template <typename T>
    static T Read(const nlohmann::json& j) {
        T out{};
        Read(j, out);
        return out;
    }
};

}  // namespace Kestrune::PlayFab
