/*
 * Turns the cloud function's answer text into the model, or into none for "null".
 */
#include "game/backend/PlayFabInitialDataModel.h"

#include <nlohmann/json.hpp>

#include "game/backend/ClientJson.h"

namespace Kestrune::PlayFab {

std::optional<PlayFabInitialDataModel> PlayFabInitialDataModel::FromJsonText(const std::string& text) {
    // With exceptions off, bad text gives a discarded value, which is then reported as
    // ClientJsonError.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) throw ClientJsonError("the initial data is not valid JSON");
    if (parsed.is_null()) return std::nullopt;
    PlayFabInitialDataModel model;
    ClientJson::Read(parsed, model);
    return model;
}

}  // namespace Kestrune::PlayFab
