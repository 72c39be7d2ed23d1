#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/common/Enums.h"
#include "game/inventory/BoardSettingsScriptable.h"
#include "game/persistence/DefaultItems.h"
#include "game/persistence/InventoryItem.h"

namespace Kestrune {

// The root of one board design in the match: its data, its frame and the cell grid.
class Board : public Engine::Component {
public:
    std::shared_ptr<const Scriptables::BoardSettingsScriptable> Settings;
    Engine::Ref<Engine::GameObject> FrameImage;
    Engine::Ref<Engine::GameObject> GridParent;

    std::string GetId() const;
    Engine::Transform* GetGridParent() const;
    // Yard place of piece `index` of `color` (local to the board); zero for anything else.
    Engine::Vec3 GetPosition(Enums::PlayerColor color, int index) const;

    // The record of the default board design.
    static Inventory::InventoryItem Create() { return DataPersistence::DefaultItems::Board(); }

protected:
    void OnEnable() override;
};

}  // namespace Kestrune
