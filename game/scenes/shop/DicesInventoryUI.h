#pragma once
#include <string>
#include <vector>

#include "game/common/Constants.h"
#include "game/scenes/shop/DesignInventoryUI.h"
#include "game/inventory/DiceManager.h"

namespace Kestrune::Inventory {

struct DicesInventoryKind {
    using Manager = Managers::DiceManager;
    static constexpr const char* ItemClass = Constants::ItemClassDice;
    static constexpr const char* UserDataKey = Constants::UserDataActiveDiceKey;
    static void SetActiveId(const std::string& id) { Managers::DiceManager::SetDiceId(id); }
};

// The dice designs of the catalogue, their models turning continuously, the way the Loading
// scene's die turns.
class DicesInventoryUI : public DesignInventoryUI<DicesInventoryKind> {
public:
    Engine::ObjectTemplate DicePrefab;
    // Degrees per second about each axis.
    float RotateSpeed = 40;

    static const Entries& Dices() { return Items(); }
    const Engine::ObjectTemplate& EntryTemplate() const override { return DicePrefab; }
    // The models turned each frame (tests read them).
    const std::vector<Engine::Transform*>& TurnedTransforms() const { return m_AccessArray; }

protected:
    void Update() override;
    void OnDisable() override;
    void BeforeBuild() override;
    void AfterEntry(InventoryItemUI& entry) override;
    void AfterBuild() override;
    void AfterReshow() override;
    void AfterClear() override;

private:
    void PrepareTransforms();

    // The models of the entries, by handle: an entry may go with its list at any time.
    std::vector<Engine::Ref<Engine::GameObject>> m_DiceTransforms;
    // The live transforms of the models, prepared for the rotation; empty while not shown.
    std::vector<Engine::Transform*> m_AccessArray;
};

}  // namespace Kestrune::Inventory
