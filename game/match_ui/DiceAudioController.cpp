/*
 * Plays the inherited effect when the Dice found in Awake raises OnRollStart; without a Dice on
 * the object nothing is subscribed.
 */
#include "game/match_ui/DiceAudioController.h"

#include "game/match/Dice.h"

namespace Kestrune::Audio {

void DiceAudioController::Awake() {
    AudioEffectController::Awake();
    m_Dice = GetComponent<Dice>();
}

void DiceAudioController::OnEnable() {
    if (Dice* dice = m_Dice.Get()) ListenWhileEnabled(dice->OnRollStart.Subscribe([this](Enums::PlayerId, int) { PlayAudio(); }));
}

}  // namespace Kestrune::Audio
