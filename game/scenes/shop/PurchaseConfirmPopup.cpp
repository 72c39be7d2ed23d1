/*
 * Asks the player before gems are spent. OnPurchaseAsked leads to Ask, which remembers the entry
 * and opens the popup; Buy passes the entry on to ConfirmPurchase, while Cancel forgets it.
 */
#include "game/scenes/shop/PurchaseConfirmPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/persistence/SaveData.h"
#include "game/scenes/shop/InventoryItemUI.h"
#include "game/widgets/Popup.h"

namespace Kestrune::Inventory {

// A price of 1 ends in "1 gem?", while 0 or 5 takes the plural.
std::string PurchaseConfirmPopup::Question(const std::string& design, int price) {
    return "Buy " + design + " for " + std::to_string(price) + (price == 1 ? " gem?" : " gems?");
}

std::string PurchaseConfirmPopup::Balance(int gems) {
    return "You have " + std::to_string(gems) + (gems == 1 ? " gem." : " gems.");
}

void PurchaseConfirmPopup::Awake() { m_Popup = GetComponent<Popup>(); }

void PurchaseConfirmPopup::OnEnable() {
    ListenWhileEnabled(InventoryItemUI::OnPurchaseAsked().Subscribe([this](InventoryItemUI* entry) {
        if (entry) Ask(*entry);
    }));
}

void PurchaseConfirmPopup::Ask(InventoryItemUI& entry) {
    // Without settings there is no name to show, so the popup stays closed.
    if (!entry.Settings()) return;
    m_Entry = &entry;
    if (Engine::Text* t = MessageText.Get())
        t->text = Question(entry.Settings()->Name, entry.PriceToPay()) + "\n" +
                  Balance(DataPersistence::SaveData::State().Currency.Gems);
    if (Popup* p = m_Popup.Get()) p->Open();
}

void PurchaseConfirmPopup::Buy() {
    // Copied out and cleared first, so a second tap on Buy finds no entry and confirms nothing.
    Engine::Ref<InventoryItemUI> entry = m_Entry;
    m_Entry = {};
    if (Popup* p = m_Popup.Get()) p->Close();
    if (InventoryItemUI* e = entry.Get()) e->ConfirmPurchase();
}

void PurchaseConfirmPopup::Cancel() {
    m_Entry = {};
    if (Popup* p = m_Popup.Get()) p->Close();
}

}  // namespace Kestrune::Inventory
