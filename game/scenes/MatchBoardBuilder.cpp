#include "game/scenes/MatchBoardBuilder.h"

#include <map>
#include <string>

#include "engine/ui/UiBuilder.h"
#include "game/inventory/art/BoardArt.h"
#include "game/match/Board.h"
#include "game/match/BoardSetup.h"
#include "game/match/GameManager.h"
#include "game/match/MatchPhysics.h"
#include "game/match/Square.h"
#include "game/match/SquarePieceArranger.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MatchDesigns.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;

namespace {

// The design's board picture drawn again without its stars, once per design id: a generated
// picture, kept for the process (designs loaded again by a later session draw the same).
SpritePtr StarlessPicture(const Scriptables::BoardSettingsScriptable& settings) {
    static std::map<std::string, SpritePtr, std::less<>> cache;
    SpritePtr& picture = cache[settings.Id];
    if (!picture) picture = Inventory::BoardArt::Image(*settings.Look, settings.Geometry(false));
    return picture;
}

}  // namespace

GameObject* MatchBoardBuilder::Build(std::shared_ptr<const Scriptables::BoardSettingsScriptable> settings,
                                     GameObject* parent) {
    GameObject* root = B::MakeNode(parent, "Board " + (settings ? settings->Id : std::string()), {0, 0}, {GameScene::BoardSize, GameScene::BoardSize});
    auto* board = root->AddComponent<Board>();
    board->Settings = settings;
    // Without a picture the frame falls back to 15.6 cells, the grid's 15 and a border of 0.3 on
    // each side.
    const float art = settings && settings->ImageSprite ? settings->ImageSprite->Size().x : MatchDesigns::CellSize * 15.6f;
    GameObject* frame = B::MakeNode(root, "Frame", {0, 0}, {art, art});
    // A design drawn from its data is shown without stars; each safe cell carries its own star,
    // turned against the board so that it points up for every local colour.
    const bool uprightStars = settings && settings->Look && settings->ImageSprite;
    B::AddImage(frame, uprightStars ? StarlessPicture(*settings) : settings ? settings->ImageSprite : nullptr, Color::White(), false);
    board->FrameImage = frame;
    // The opposite of the board's turn: if the board is rotated by 90, each star gets -90 and ends
    // up level.
    const float upright = -BoardSetup::GetBoardRotation(GameManager::GetPlayerColor());
    GameObject* grid = B::MakeNode(root, "Grid", {0, 0}, {GameScene::BoardSize, GameScene::BoardSize});
    board->GridParent = grid;
    auto contains = [](const std::vector<int>& list, int n) {
        for (int v : list)
            if (v == n) return true;
        return false;
    };
    const float cell = MatchDesigns::CellSize;
    // Cell numbers start at 1, as in the settings' lists. The number also becomes the object's
    // name.
    for (int n = 1; n <= 225; ++n) {
        GameObject* c = B::MakeNode(grid, std::to_string(n), MatchDesigns::CellPosition(n).xy(), {cell, cell});
        if (settings && contains(settings->SafeCells, n)) {
            c->SetTag("Safe");
            if (uprightStars) {
                GameObject* star = B::MakeNode(c, "Star", {0, 0}, {cell, cell});
                B::AddImage(star, Inventory::BoardArt::SafeStar(*settings->Look, n, settings->CellSize), Color::White(), false);
                star->GetTransform().SetLocalEulerAngles({0, 0, upright});
            }
        }
        auto* square = c->AddComponent<Square>();
        // False for all cells when there are no settings; && also keeps the list from being read
        // through a null pointer.
        square->CanPlaceABomb = settings && contains(settings->BombCells, n);
        square->CountRadius = GameScene::CollisionRadius;
        c->AddComponent<SquarePieceArranger>();
        MatchPhysics::AddCellCollider(*c, cell);
    }
    return root;
}

}  // namespace Kestrune
