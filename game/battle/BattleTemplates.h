#pragma once
#include "engine/core/GameObject.h"

namespace Kestrune {

class Piece;
class Popup;

// The Battle parts of the Game scene, as an editor would author them: the bomb each piece
// carries, the four bombs buttons, the shop pop-up and the explosion.
class BattleTemplates {
public:
    static constexpr float BombSize = 34;
    static constexpr float ArmedMarkSize = 64;
    static constexpr float BombColliderRadius = 10;

    // Gives a piece its bomb holder and a hidden child "Bomb".
    static void AddBomb(Engine::GameObject& pieceObject, Piece& piece);
    // Makes `object` (the seat's bombs button place) a bombs button.
    static void FillBombsButton(Engine::GameObject& object, Popup* shop);
    // The pop-up an empty stock opens: the bomb product, to buy bombs on the spot.
    static Popup* BuildShopPopup();
    // One bomb product entry: the stock, the price and the buy button (the shop's bomb section
    // and the pop-up above).
    static Engine::GameObject* BuildBombProduct(Engine::GameObject* parent);
    static Engine::GameObject* BuildExplosion(Engine::GameObject* parent);
    // All of the above for a Game scene whose seats are built.
    static void AddToGameScene();
};

}  // namespace Kestrune
