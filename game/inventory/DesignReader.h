#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "game/inventory/BoardSettingsScriptable.h"
#include "game/inventory/DiceSettingsScriptable.h"
#include "game/inventory/PieceSettingsScriptable.h"

namespace Kestrune::Inventory {

// Turns one design's JSON into its data asset, pictures included (drawn from the "Art" values).
// Every field is required; a missing or ill-typed field, a yard without four places, a piece
// design without a picture for each colour or a die without exactly the faces 1-6 throws
// Kestrune::Exception naming the field.
class DesignReader {
public:
    static std::shared_ptr<Scriptables::BoardSettingsScriptable> ReadBoard(const nlohmann::json& json);
    static std::shared_ptr<Scriptables::PieceSettingsScriptable> ReadPiece(const nlohmann::json& json);
    static std::shared_ptr<Scriptables::DiceSettingsScriptable> ReadDice(const nlohmann::json& json);

    // "#RRGGBB" or "#RRGGBBAA"; throws on anything else.
    static Engine::Color ParseColor(const std::string& text);
};

}  // namespace Kestrune::Inventory
