#include "game/menus/BackKey.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "game/match_ui/ConfirmExitPopup.h"
#include "game/menus/MenuUI.h"
#include "game/menus/tabs/TabControls.h"
#include "game/widgets/Popup.h"

namespace Kestrune::UI {

namespace {

int SortingOrderOf(const Popup& popup) {
    for (const Engine::GameObject* g = &popup.GetGameObject(); g; g = g->Parent())
        if (auto* canvas = g->GetComponent<Engine::Canvas>()) return canvas->sortingOrder;
    return 0;
}

}  // namespace

void BackKey::OnPhase(Engine::FramePhase phase) {
    // After the input was sampled, before the components' updates.
    if (phase != Engine::FramePhase::Scheduled || !Engine::Input::Get().KeyPressed(Engine::Key::Escape)) return;
    auto& engine = Engine::Runtime::Current();
    // Escape in a text field belongs to the field (it drops what was typed).
    for (Engine::InputField* field : engine.FindObjectsOfType<Engine::InputField>())
        if (field->IsFocused()) return;
    Popup* top = nullptr;
    for (Popup* p : engine.FindObjectsOfType<Popup>())
        if ((p->IsOpen() || p->IsOpening()) && !p->IsClosing() && (!top || SortingOrderOf(*p) >= SortingOrderOf(*top)))
            top = p;
    if (top) {
        top->Close();
        return;
    }
    if (auto* leave = engine.FindObjectOfType<ConfirmExitPopup>(true)) {
        leave->Open();
        return;
    }
    // The start screen: another tab goes back to Home first; on Home it asks before leaving.
    auto* menu = engine.FindObjectOfType<MenuUI>();
    if (!menu) return;
    auto* tabs = engine.FindObjectOfType<Tabs::TabControls>();
    if (tabs && tabs->CurrentTabIndex() != tabs->DefaultIndex) {
        tabs->SelectTab(tabs->DefaultIndex);
        return;
    }
    menu->AskToLeave();
}

}  // namespace Kestrune::UI
