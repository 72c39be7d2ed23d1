#pragma once
#include "game/audio/AudioEffectController.h"

namespace Kestrune::Audio {

// The pieces' sounds, for every piece of the match: a step per square, the thud of one sent
// back, the chime of one that reached the end of its path.
class PieceAudioController : public AudioEffectController {
public:
    Engine::AudioClipPtr PieceMove;
    Engine::AudioClipPtr PieceReset;
    Engine::AudioClipPtr PieceMoveEnd;

protected:
    void OnEnable() override;
};

}  // namespace Kestrune::Audio
