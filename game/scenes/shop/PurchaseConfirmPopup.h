#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Kestrune::Engine {
class Text;
}

namespace Kestrune {
class Popup;
}

namespace Kestrune::Inventory {

class InventoryItemUI;

// The shop's one question before gems are spent: which design, its price and the balance.
// Buy goes on with the entry's purchase; Cancel (or the back key) spends nothing.
class PurchaseConfirmPopup : public Engine::Component {
public:
    Engine::Ref<Engine::Text> MessageText;

    // "Buy Oak Workshop for 180 gems?" and "You have 300 gems." for the entry.
    static std::string Question(const std::string& design, int price);
    static std::string Balance(int gems);

    void Ask(InventoryItemUI& entry);
    // Bound to the popup's buttons.
    void Buy();
    void Cancel();
    InventoryItemUI* Asked() const { return m_Entry.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Ref<Popup> m_Popup;
    Engine::Ref<InventoryItemUI> m_Entry;
};

}  // namespace Kestrune::Inventory
