/*
 * Creates the objects that play sound in a scene, each pairing an AudioSource from Speaker with
 * the controller that goes with it. Speaker leaves a source silent at the start, and AddMusic
 * alone turns playOnAwake back on.
 */
#include "game/scenes/SceneAudioBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/audio/BackgroundMusicController.h"
#include "game/match_ui/BombAudioController.h"
#include "game/match_ui/DiceAudioController.h"
#include "game/audio/GameSounds.h"
#include "game/match_ui/PieceAudioController.h"

namespace Kestrune {

using namespace Engine;
using namespace Audio;

namespace {
// Adds the source before the callers add their controller, so it is already on the object by then.
// The clip may be null.
AudioSource* Speaker(GameObject& object, const AudioClipPtr& clip, float volume = 1) {
    auto* source = object.AddComponent<AudioSource>();
    source->clip = clip;
    source->playOnAwake = false;
    source->volume = volume;
    return source;
}
}  // namespace

GameObject* SceneAudioBuilder::AddMusic(const AudioClipPtr& tune) {
    GameObject* music = GameObject::Create("Background Music");
    music->SetTag(BackgroundMusicController::Tag);
    AudioSource* source = Speaker(*music, tune);
    source->loop = true;
    source->playOnAwake = true;
    music->AddComponent<BackgroundMusicController>();
    return music;
}

void SceneAudioBuilder::AddMatchEffects(GameObject* parent) {
    GameObject* pieces = GameObject::Create("Piece Audio", parent);
    // No clip on the source: the three piece sounds share it, and the controller below holds their
    // clips.
    Speaker(*pieces, nullptr);
    auto* piece = pieces->AddComponent<PieceAudioController>();
    piece->PieceMove = GameSounds::Step();
    piece->PieceReset = GameSounds::CaptureThud();
    piece->PieceMoveEnd = GameSounds::HomeChime();

    GameObject* bomb = GameObject::Create("Bomb Audio", parent);
    Speaker(*bomb, GameSounds::Explosion());
    bomb->AddComponent<BombAudioController>();
}

// Adds to the die itself, so call it once for each die.
void SceneAudioBuilder::AddDiceSound(GameObject& dice) {
    Speaker(dice, GameSounds::DiceRattle());
    dice.AddComponent<DiceAudioController>();
}

}  // namespace Kestrune
