/*
 * Plays one clip for each of three static Piece events, whichever piece raised them and wherever
 * it stands, subscribing anew each time the component is enabled.
 */
#include "game/match_ui/PieceAudioController.h"

#include "game/match/Piece.h"

namespace Kestrune::Audio {

void PieceAudioController::OnEnable() {
    ListenWhileEnabled(Piece::OnPieceMove.Subscribe([this](Engine::Vec3) { PlayOneShot(PieceMove); }));
    ListenWhileEnabled(Piece::OnPieceReset.Subscribe([this](Engine::Vec3) { PlayOneShot(PieceReset); }));
    ListenWhileEnabled(Piece::OnPieceAtEnd.Subscribe([this](Engine::Vec3) { PlayOneShot(PieceMoveEnd); }));
}

}  // namespace Kestrune::Audio
