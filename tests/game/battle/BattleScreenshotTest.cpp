#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "../match/FrameShot.h"
#include "BattleFixture.h"
#include "engine/render/RenderService.h"
#include "game/battle/ExplosionEffect.h"
#include "game/match_ui/PieceParticleController.h"

namespace Kestrune {
namespace {

using Enums::GameMode;
using Enums::GameType;
using Enums::PlayerId;
using Enums::PlayersCount;
using BattleShotTest = TestSupport::BattleFixture;

std::filesystem::path ShotDir() {
    const char* bin = std::getenv("KESTRUNE_TEST_BIN_DIR");
    auto dir = (bin ? std::filesystem::path(bin) : std::filesystem::temp_directory_path()) / "screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}

// Renders the next frame to a PNG; returns how many distinct colours a coarse grid of it has.
size_t Shoot(Engine::HeadlessRunner& runner, const std::filesystem::path& file) {
    const size_t colors = TestSupport::ShootFrame(runner, file, 720, 1280, 16);
    Engine::RenderService::Get().SetRenderer(nullptr);
    return colors;
}

// A Battle match in pictures (regenerate: run this test; the files go to
// $KESTRUNE_TEST_BIN_DIR/screenshots, or the temp folder): bombs laid around the board and
// armed on seat One's pieces after a press; a piece blown back home by an enemy bomb; the
// shop pop-up of an empty stock.
TEST_F(BattleShotTest, BattleMatchRendersToPng) {
    const auto dir = ShotDir();
    Start(GameType::Local, PlayersCount::Four, GameMode::Battle);
    // Bombs lying about, one per colour, the layers moved on.
    LayBomb(PlayerId::Two, 0, 9);
    Place(PlayerId::Two, 0, 14);
    LayBomb(PlayerId::Three, 0, 17);
    Place(PlayerId::Three, 0, 20);
    LayBomb(PlayerId::Four, 0, 30);
    Place(PlayerId::Four, 1, 5);
    LayBomb(PlayerId::One, 3, 25);
    Place(PlayerId::One, 3, 27);
    Place(PlayerId::One, 0, 3);
    Place(PlayerId::One, 1, 11);
    m_Runner->RunFor(0.6);
    Roll(PlayerId::One, 5);
    ASSERT_TRUE(ButtonOf(PlayerId::One)->IsSelectable());
    Press(PlayerId::One);
    m_Runner->RunFor(0.2);
    ASSERT_TRUE(HolderOf(PlayerId::One, 0)->IsCarrying());
    ASSERT_TRUE(HolderOf(PlayerId::One, 1)->IsCarrying());
    EXPECT_GT(Shoot(*m_Runner, dir / "battle_armed_and_laid.png"), 40u);

    // Seat One's armed piece 1 is set five squares short of Four's bomb and moves onto it.
    Engine::GameObject* foursCell = nullptr;
    for (Engine::GameObject* g : Engine::GameObject::FindGameObjectsWithTag("Bomb"))
        if (g->Parent() && !g->Parent()->GetComponent<Piece>() &&
            g->GetComponent<Bomb>()->BombPiece->GetOwner() == PlayerId::Four)
            foursCell = g->Parent();
    ASSERT_NE(foursCell, nullptr);
    Piece* mover = PieceOf(PlayerId::One, 1);
    const int target = SquaresTo(PlayerId::One, foursCell->Name());
    ASSERT_GT(target, 5);
    mover->PlaceAt(target - 5);
    m_Runner->Step();
    Tap(mover);
    ASSERT_TRUE(m_Runner->RunUntil([&] { return !Eng().FindObjectsOfType<ExplosionEffect>().empty(); }, 5));
    m_Runner->RunFor(0.14);
    EXPECT_GT(Shoot(*m_Runner, dir / "battle_explosion.png"), 40u);
    // Half a second on: the blast fades and the piece flies home with its trail behind it.
    m_Runner->RunFor(0.35);
    ASSERT_TRUE(dynamic_cast<PieceParticleController&>(*mover->ParticleController.Get()).IsTrailEnabled());
    EXPECT_GT(Shoot(*m_Runner, dir / "battle_blown_home.png"), 40u);
    Settle();
    EXPECT_TRUE(mover->IsAtBase());
    EXPECT_TRUE(HolderOf(PlayerId::One, 1)->IsPlaced()) << "laid on its first square once home";

    // A seat with no bombs left meets the shop.
    Start(GameType::Local, PlayersCount::Two, GameMode::Battle, Enums::PlayerColor::Red);
    ButtonOf(PlayerId::One)->GetInventory()->Use(4);
    Roll(PlayerId::One, 6);
    Press(PlayerId::One);
    m_Runner->RunFor(0.7);
    EXPECT_GT(Shoot(*m_Runner, dir / "battle_shop_popup.png"), 20u);
}

}  // namespace
}  // namespace Kestrune
