/*
 * Awake reads the XP once, or takes 0 when the save data has no state, and Start settles the label
 * on it.
 */
#include "game/menus/wallet/PlayerXpUI.h"

#include "game/persistence/SaveData.h"
#include "game/wallet/PlayerXpManager.h"

namespace Kestrune::UI {

void PlayerXpUI::Awake() { m_Count = DataPersistence::SaveData::HasState() ? Managers::PlayerXpManager::Get() : 0; }

void PlayerXpUI::Start() { InitCountUI(m_Count); }

}  // namespace Kestrune::UI
