#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "game/inventory/BoardSettingsScriptable.h"
#include "game/inventory/DiceSettingsScriptable.h"
#include "game/inventory/PieceSettingsScriptable.h"

namespace Kestrune::Inventory {

// Loads every design of a kind from its folder, one JSON file per design, in AssetFolder's
// natural file-name order. A file that can't be read, isn't JSON or has a bad field is reported
// (Logger.LogException, naming the file and the field) and left out; so is a second design with
// an id already loaded. The designs that are fine still load.
class DesignLoader {
public:
    template <typename T>
    using List = std::vector<std::shared_ptr<const T>>;

    static List<Scriptables::BoardSettingsScriptable> LoadBoards(const std::filesystem::path& folder);
    static List<Scriptables::PieceSettingsScriptable> LoadPieces(const std::filesystem::path& folder);
    static List<Scriptables::DiceSettingsScriptable> LoadDices(const std::filesystem::path& folder);

    // Larger files are refused unread: a design is a few kilobytes.
    static constexpr std::uintmax_t MaxFileBytes = 1 << 20;
};

}  // namespace Kestrune::Inventory
