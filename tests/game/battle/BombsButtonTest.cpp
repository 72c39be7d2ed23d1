#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/backend/GlobalEventsManager.h"
#include "game/battle/BombArt.h"
#include "game/battle/BombsInventory.h"
#include "game/widgets/Popup.h"

namespace Kestrune {
namespace {

using Enums::GameMode;
using Enums::GameType;
using Enums::PlayerColor;
using Enums::PlayerId;
using Enums::PlayersCount;
using ButtonTest = TestSupport::BattleFixture;

std::string CountShown(BombsButton* b) { return b->CountText->text; }

// Pass-and-play stocks start at four; a press spends exactly one bomb however many pieces it
// arms, and with an empty stock it only logs and opens the shop, leaving the button lit.
TEST_F(ButtonTest, PassAndPlayPressSpendsOneOrOpensTheShop) {
    struct Case {
        int spentBefore;
        const char* loggedCount;
        int after;
        bool shopOpens;
    };
    const Case cases[] = {{0, "4", 3, false}, {3, "1", 0, false}, {4, "0", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loggedCount);
        Start(GameType::Local, PlayersCount::Two);
        BombsButton* one = ButtonOf(PlayerId::One);
        BombsButton* three = ButtonOf(PlayerId::Three);
        ASSERT_TRUE(one->IsInitialized() && three->IsInitialized());
        EXPECT_EQ(one->GetInventory()->Get(), 4);
        EXPECT_EQ(CountShown(one), "4");
        EXPECT_EQ(CountShown(three), "4");
        one->GetInventory()->Use(c.spentBefore);
        EXPECT_EQ(CountShown(one), std::to_string(4 - c.spentBefore));

        const size_t logged = Events("click_bombs_button").size();
        Roll(PlayerId::One, 6);  // all four leave the yard: all four movable
        ASSERT_TRUE(one->IsSelectable());
        Press(PlayerId::One);
        m_Runner->RunFor(0.1);

        const auto events = Events("click_bombs_button");
        ASSERT_EQ(events.size(), logged + 1);
        const auto& e = events.back();
        EXPECT_EQ(Param(e, "player_id"), "One");
        EXPECT_EQ(Param(e, "player_color"), "Blue");
        EXPECT_EQ(Param(e, "player_name"), Seat(PlayerId::One)->GetName());
        EXPECT_EQ(Param(e, "bomb_count"), c.loggedCount);
        ASSERT_EQ(e["parameters"].size(), 4u);
        EXPECT_EQ(e["parameters"][0]["name"], "player_id");
        EXPECT_EQ(e["parameters"][3]["name"], "bomb_count");

        EXPECT_EQ(one->GetInventory()->Get(), c.after);
        EXPECT_EQ(CountShown(one), std::to_string(c.after));
        EXPECT_EQ(three->GetInventory()->Get(), 4) << "each seat has its own stock";
        for (int i = 0; i < 4; ++i) EXPECT_EQ(HolderOf(PlayerId::One, i)->IsCarrying(), !c.shopOpens) << i;
        Popup* shop = one->ShopPopup.Get();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->IsOpening() || shop->IsOpen(), c.shopOpens);
        EXPECT_EQ(one->IsSelectable(), c.shopOpens) << "a spending press turns the button off";
    }
}

// The button lights after a roll only when a movable piece still holds its bomb; the stock
// plays no part.
TEST_F(ButtonTest, LitOnlyByMovablePiecesThatStillHoldTheirBomb) {
    struct Case {
        const char* name;
        int squares[4];
        bool laid[4];
        int roll;
        bool lit;
    };
    const Case cases[] = {
        {"six from the yard", {0, 0, 0, 0}, {}, 6, true},
        {"the only movable piece has laid", {10, 0, 0, 0}, {true}, 3, false},
        {"a six frees pieces that still hold theirs", {10, 0, 0, 0}, {true}, 6, true},
        {"one of two movable pieces still holds", {10, 20, 0, 0}, {true, false}, 3, true},
        {"every piece has laid", {10, 20, 30, 40}, {true, true, true, true}, 2, false},
        {"no movable piece at all", {0, 0, 0, 0}, {}, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(GameType::Local, PlayersCount::Two);
        for (int i = 0; i < 4; ++i) {
            if (c.laid[i])
                LayBomb(PlayerId::One, i, c.squares[i]);
            else
                Place(PlayerId::One, i, c.squares[i]);
        }
        Roll(PlayerId::One, c.roll);
        EXPECT_EQ(ButtonOf(PlayerId::One)->IsSelectable(), c.lit);
        EXPECT_EQ(ButtonOf(PlayerId::One)->GetInventory()->Get(), 4);
        EXPECT_FALSE(ButtonOf(PlayerId::Three)->IsSelectable()) << "not Three's turn";
    }
}

// Which buttons a match shows and with which stock.
TEST_F(ButtonTest, SetUpByMatchTypeAndMode) {
    struct Case {
        GameType type;
        GameMode mode;
        PlayerId seat;
        bool shown;
        bool initialised;
        int count;
    };
    const Case cases[] = {
        {GameType::Local, GameMode::Classic, PlayerId::One, false, false, 0},
        {GameType::Local, GameMode::Battle, PlayerId::One, true, true, 4},
        {GameType::Local, GameMode::Battle, PlayerId::Three, true, true, 4},
        {GameType::WithBot, GameMode::Battle, PlayerId::One, true, true, 4},    // the stored stock
        {GameType::WithBot, GameMode::Battle, PlayerId::Three, false, true, 99},  // a bot's: unlimited
        {GameType::WithBot, GameMode::Classic, PlayerId::One, false, true, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Enums::ToString(c.type) << " " << Enums::ToString(c.mode) << " "
                                        << Enums::ToString(c.seat));
        Start(c.type, PlayersCount::Two, c.mode);
        BombsButton* b = ButtonOf(c.seat);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetGameObject().ActiveSelf(), c.shown);
        EXPECT_EQ(b->IsInitialized(), c.initialised);
        if (c.initialised) {
            EXPECT_EQ(b->GetInventory()->Get(), c.count);
            EXPECT_EQ(CountShown(b), std::to_string(c.count));
        }
        // Before any roll, nothing is lit; in Classic no roll ever lights it.
        EXPECT_FALSE(b->IsSelectable());
        if (c.seat == PlayerId::One) {
            Roll(PlayerId::One, 6);
            EXPECT_EQ(b->IsSelectable(), c.shown);
        }
    }
}

// Against bots seat One's button shows the stored stock. A purchase made through another stock
// object is not announced to the button's own stock; the purchase notification makes it read
// the count again.
TEST_F(ButtonTest, StoredCountRefreshesOnThePurchaseNotification) {
    Start(GameType::WithBot, PlayersCount::Two);
    BombsButton* b = ButtonOf(PlayerId::One);
    ASSERT_EQ(CountShown(b), "4");
    Inventory::Bombs::BombsInventory shop(PlayerId::One);
    shop.Add(2);
    EXPECT_EQ(b->GetInventory()->Get(), 6);
    EXPECT_EQ(CountShown(b), "4");
    Shop::GlobalEventsManager::InvokeBombPurchase();
    EXPECT_EQ(CountShown(b), "6");
    EXPECT_EQ(CountShown(ButtonOf(PlayerId::Three)), "99") << "a bot's unlimited stock";
}

// Icon and badge follow the seat colour, whichever colour the player picked.
TEST_F(ButtonTest, IconAndBadgeInTheSeatColour) {
    for (int local = 0; local < 4; ++local) {
        Start(GameType::Local, PlayersCount::Four, GameMode::Battle, static_cast<PlayerColor>(local));
        for (int s = 0; s < 4; ++s) {
            const auto id = static_cast<PlayerId>(s);
            const PlayerColor color = Seat(id)->GetColor();
            SCOPED_TRACE(testing::Message() << Enums::ToString(id) << " " << Enums::ToString(color));
            BombsButton* b = ButtonOf(id);
            const Engine::SpritePtr expected[] = {b->BlueSprite, b->RedSprite, b->GreenSprite, b->YellowSprite};
            EXPECT_EQ(b->IconImage->sprite, expected[static_cast<int>(color)]);
            EXPECT_EQ(b->CountImage->color, BombArt::SeatColor(color));
            // The bombs on the seat's pieces wear the same colour.
            auto* bomb = dynamic_cast<Bomb*>(PieceOf(id, 0)->BombRef.Get());
            ASSERT_NE(bomb, nullptr);
            const Engine::SpritePtr bombs[] = {bomb->BlueSprite, bomb->RedSprite, bomb->GreenSprite,
                                               bomb->YellowSprite};
            EXPECT_EQ(bomb->BombImage->sprite, bombs[static_cast<int>(color)]);
        }
    }
}

// The button fades in over a quarter second after the roll and out again when the move starts;
// a spending press plays the click.
TEST_F(ButtonTest, FadesAndClick) {
    Start(GameType::Local, PlayersCount::Two);
    BombsButton* b = ButtonOf(PlayerId::One);
    auto* group = b->GetComponent<Engine::CanvasGroup>();
    auto* sound = b->GetComponent<Engine::AudioSource>();
    EXPECT_FLOAT_EQ(group->alpha, BombsButton::InactiveAlpha);
    Dice* dice = Seat(PlayerId::One)->PlayerDice.Get();
    dice->PreConfigureRollIdx(5);
    dice->GetComponent<Engine::Button>()->Press();
    m_Runner->RunUntil([b] { return b->IsSelectable(); }, 2);
    m_Runner->RunFor(0.1);
    EXPECT_GT(group->alpha, 0.55f);
    EXPECT_LT(group->alpha, 0.95f);
    m_Runner->RunFor(0.2);
    EXPECT_FLOAT_EQ(group->alpha, BombsButton::ActiveAlpha);
    EXPECT_FALSE(sound->IsPlaying());
    Press(PlayerId::One);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_FALSE(b->IsSelectable());
    m_Runner->RunFor(0.3);
    EXPECT_FLOAT_EQ(group->alpha, BombsButton::InactiveAlpha);

    // A second roll in the same turn lights it again; moving a piece puts it out.
    Tap(PieceOf(PlayerId::One, 0));
    Settle();
    Roll(PlayerId::One, 6);
    ASSERT_TRUE(b->IsSelectable());
    Tap(PieceOf(PlayerId::One, 1));
    m_Runner->RunFor(0.3);
    EXPECT_FALSE(b->IsSelectable());
    EXPECT_FLOAT_EQ(group->alpha, BombsButton::InactiveAlpha);
}

}  // namespace
}  // namespace Kestrune
