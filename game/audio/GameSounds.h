#pragma once
#include "engine/audio/AudioClip.h"
#include "game/audio/MusicScore.h"

namespace Kestrune::Audio {

// The game's sounds, synthesised from code the first time each is asked for and kept for the
// process. The two tunes loop seamlessly; the effects are one-shots with real envelopes.
class GameSounds {
public:
    static const MusicScore& MenuScore();   // a bright, easy tune for the start screen
    static const MusicScore& MatchScore();  // a livelier one for the board
    static Engine::AudioClipPtr MenuMusic();
    static Engine::AudioClipPtr MatchMusic();

    static Engine::AudioClipPtr DiceRattle();   // as long as the die's roll animation
    static Engine::AudioClipPtr Step();         // one soft tap per square a piece walks
    static Engine::AudioClipPtr HomeChime();    // a piece reaches home
    static Engine::AudioClipPtr CaptureThud();  // a piece is sent back to its yard
    static Engine::AudioClipPtr Explosion();    // a bomb goes off
    static Engine::AudioClipPtr Click();        // a button
    static Engine::AudioClipPtr Pop();          // a popup opens
    static Engine::AudioClipPtr WinFanfare();   // the match is won
    static Engine::AudioClipPtr LossJingle();   // the match is lost

    // The tune rendered as the clips are (exposed for checks of what is heard).
    static Engine::AudioClipPtr Render(const MusicScore& score, const char* name);
};

}  // namespace Kestrune::Audio
