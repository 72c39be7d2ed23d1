#include "game/match/ManualRollHandler.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "game/match/Dice.h"
#include "game/match/Player.h"
#include "game/widgets/Popup.h"
#include "game/services/LudoAnalytics.h"

namespace Kestrune {

void ManualRollHandler::Awake() { m_Popup = GetComponent<Popup>(); }

void ManualRollHandler::Open() {
    if (Popup* p = m_Popup.Get()) p->Open();
}

void ManualRollHandler::SetRollIndex(int index) { m_RollIndex = index; }

void ManualRollHandler::Roll() {
    if (Popup* p = m_Popup.Get()) p->Close();
    Player* seat = PlayerRef.Get();
    if (!seat) return;
    if (Dice* dice = seat->PlayerDice.Get()) dice->PreConfigureRollIdx(std::clamp(m_RollIndex - 1, 0, 5));
    LudoAnalytics::LogEvent(LudoAnalytics::EventManualRoll, {{"roll_index", m_RollIndex}});
    Engine::Ref<Player> ref(seat);
    m_PendingRoll.Cancel();
    m_PendingRoll = Engine::Runtime::Current().GetScheduler().Invoke(RollDelay, [ref] {
        // While the advertisement and the picker were up the turn may have moved on (the turn
        // timer moved the only piece): the chosen face then waits for the seat's next roll
        // instead of rolling out of turn.
        if (Player* p = ref.Get(); p && p->IsManualRollEnabled()) p->EnableAndRoll();
    }, InstanceId());
}

}  // namespace Kestrune
