/*
 * Turns the dice models of a shop list. Handles gathered while entries are built are the lasting
 * record; the raw transform pointers given to the rotation job are derived from them and rebuilt
 * before each run.
 */
#include "game/scenes/shop/DicesInventoryUI.h"

#include "engine/core/Time.h"
#include "game/inventory/RotateJob.h"
#include "game/widgets/DieView.h"

namespace Kestrune::Inventory {

void DicesInventoryUI::Update() {
    if (!Built() || m_AccessArray.empty()) return;
    PrepareTransforms();  // entries thrown away meanwhile drop out
    RotateJob{RotateSpeed, Engine::Time::DeltaTime()}.Run(m_AccessArray);
}

// The handles stay, so AfterReshow can refill the transforms without a rebuild.
void DicesInventoryUI::OnDisable() { m_AccessArray.clear(); }

void DicesInventoryUI::BeforeBuild() { m_DiceTransforms.clear(); }

void DicesInventoryUI::AfterEntry(InventoryItemUI& entry) {
    // An entry without a model view adds nothing.
    if (UI::DieView* model = entry.ModelRenderer.Get()) m_DiceTransforms.emplace_back(&model->GetGameObject());
}

void DicesInventoryUI::AfterBuild() { PrepareTransforms(); }

void DicesInventoryUI::AfterReshow() { PrepareTransforms(); }

void DicesInventoryUI::AfterClear() {
    m_DiceTransforms.clear();
    m_AccessArray.clear();
}

void DicesInventoryUI::PrepareTransforms() {
    m_AccessArray.clear();
    for (const auto& ref : m_DiceTransforms)
        if (Engine::GameObject* g = ref.Get()) m_AccessArray.push_back(&g->GetTransform());
}

}  // namespace Kestrune::Inventory
