#include "game/match/DiceRollsRecorder.h"

#include "game/match/GamePlay.h"
#include "game/match/MatchState.h"
#include "game/persistence/MatchSnapshotStore.h"
#include "game/wallet/ProfileManager.h"

namespace Kestrune {

void DiceRollsRecorder::OnEnable() {
    ListenWhileEnabled(GamePlay::OnGameEnd.Subscribe([this](Player*) { Record(); }));
}

void DiceRollsRecorder::OnDestroy() {
    // A match whose snapshot is still stored was closed, not left: its rolls count once, when
    // the resumed match ends or the player abandons it.
    if (DataPersistence::MatchSnapshotStore::Has()) return;
    Record();
}

void DiceRollsRecorder::Record() {
    if (m_Recorded) return;
    m_Recorded = true;
    MatchState* match = MatchState::Find();
    if (!match) return;
    const DiceFaceCounts& rolls = match->CountsOf(Enums::PlayerId::One);
    if (!rolls.Empty()) ProfileManager::AddDiceRolls(rolls);
}

}  // namespace Kestrune
