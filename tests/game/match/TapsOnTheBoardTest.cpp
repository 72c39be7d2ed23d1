// Taps as a finger gives them: through Input and the hit test, at points of the drawn pieces,
// dice and seat controls, never by pressing buttons directly.
#include <gtest/gtest.h>

#include <algorithm>

#include "BuildSettings.h"
#include "MatchFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match_ui/ConfirmExitPopup.h"
#include "game/match_ui/MatchDicePanel.h"
#include "game/match_ui/PlayerNameTag.h"
#include "game/widgets/Popup.h"
#include "platform/AdNetwork.h"
#include "platform/LinkOpener.h"

namespace Kestrune {
namespace {

using Enums::GameType;
using Enums::PlayerId;
using Enums::PlayersCount;
using Engine::Rect;
using Engine::Vec2;

// Bounds of a graphic as drawn, in canvas units.
Rect Drawn(const Engine::Graphic& g) {
    const Engine::Quad q = g.ToCanvas(g.LocalRect(), Engine::DrawContext{});
    const float x0 = std::min({q.bl.x, q.br.x, q.tr.x, q.tl.x}), x1 = std::max({q.bl.x, q.br.x, q.tr.x, q.tl.x});
    const float y0 = std::min({q.bl.y, q.br.y, q.tr.y, q.tl.y}), y1 = std::max({q.bl.y, q.br.y, q.tr.y, q.tl.y});
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

class TapsOnTheBoard : public TestSupport::MatchFixture {
protected:
    // The banner's strip, once the match has shown it.
    Rect BannerStrip() {
        Rect strip{};
        if (Engine::GameObject* banner = Platform::AdNetwork::BannerObject())
            for (auto* g : banner->GetComponentsInChildren<Engine::Graphic>())
                if (g->GetGameObject().Name() == "Background") strip = Drawn(*g);
        return strip;
    }
    void TapAt(Vec2 p) {
        Engine::Input::Get().InjectTap(p);
        m_Runner->Step();
    }
    Rect PictureOf(Piece* piece) { return Drawn(*piece->PieceImage->GetComponent<Engine::Image>()); }
    // Taps the middle of seat `id`'s die body; the face it lands on is `value`.
    void TapDie(PlayerId id, int value) {
        Dice* dice = Seat(id)->PlayerDice.Get();
        dice->PreConfigureRollIdx(value - 1);
        auto* body = dice->DiceMesh->GetComponent<Engine::Graphic>();
        ASSERT_NE(body, nullptr);
        TapAt(Drawn(*body).Center());
        m_Runner->RunFor(0.8);
    }
};

// The head of a piece is part of it: a tap there moves it, the same as a tap on its base.
TEST_F(TapsOnTheBoard, AnywhereOnThePiecePictureMovesItHeadIncluded) {
    Start(GameType::WithBot, PlayersCount::Two);
    TapDie(PlayerId::One, 6);
    Piece* piece = PieceOf(PlayerId::One, 0);
    ASSERT_TRUE(piece->IsEnabled());
    const Rect picture = PictureOf(piece);
    const Rect base = Drawn(*piece->GetComponent<Engine::Graphic>());
    // A point of the head, above the base's rectangle.
    const Vec2 head{picture.Center().x, picture.y + picture.height - 6};
    ASSERT_GT(head.y, base.y + base.height) << "the picture reaches above the base";
    int moves = 0;
    auto sub = piece->MoveStart.Subscribe([&moves](Piece*) { ++moves; });
    TapAt(head);
    EXPECT_EQ(moves, 1);
}

// Pieces drawn over each other (a head reaches into the cell above, where another piece
// stands): a piece that cannot move lets the tap through, so the movable one takes it wherever
// the two overlap, whichever is drawn on top.
TEST_F(TapsOnTheBoard, WherePiecesOverlapTheMovableOneTakesTheTap) {
    Start(GameType::WithBot, PlayersCount::Two);
    // Seat One's second cell, and below it seat One's first cell holding seat Three's piece
    // (its path passes there 26 squares after its own first cell).
    Place(PlayerId::One, 0, 2);
    Place(PlayerId::Three, 0, 27);
    m_Runner->RunFor(0.6);
    Piece* mine = PieceOf(PlayerId::One, 0);
    Piece* theirs = PieceOf(PlayerId::Three, 0);
    TapDie(PlayerId::One, 3);
    ASSERT_TRUE(mine->IsEnabled());
    ASSERT_FALSE(theirs->IsEnabled());
    const Rect overlap = Intersection(PictureOf(mine), PictureOf(theirs));
    ASSERT_GT(overlap.width * overlap.height, 0.0f) << "the pieces are drawn over each other";
    // The other seat's piece never takes a tap (there, the movable piece's fingertip-wide area
    // reaches over it).
    EXPECT_NE(Engine::EventSystem::Get().HandlerAt(PictureOf(theirs).Center()), theirs->GetComponent<Engine::Button>());
    EXPECT_EQ(Engine::EventSystem::Get().HandlerAt(overlap.Center()), mine->GetComponent<Engine::Button>());
    int moves = 0;
    auto sub = mine->MoveStart.Subscribe([&moves](Piece*) { ++moves; });
    TapAt(overlap.Center());
    EXPECT_EQ(moves, 1);
}

// A movable piece takes taps over a whole fingertip (110 canvas units either way, 48 dp on a
// phone), alone on its cell and when two share one and are drawn smaller; each of the two can
// still be reached, and a tap there moves the piece it reaches.
TEST_F(TapsOnTheBoard, EveryMovablePieceIsAFingertipWideAlsoWhenTwoShareACell) {
    struct Case {
        const char* name;
        int pieces;  // seat One's pieces on the same square
    } cases[] = {{"alone", 1}, {"two on one cell", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(GameType::WithBot, PlayersCount::Two);
        for (int i = 0; i < c.pieces; ++i) Place(PlayerId::One, i, 10);
        m_Runner->RunFor(0.6);
        TapDie(PlayerId::One, 3);
        std::vector<Engine::EventSystem::Tappable> reached;
        for (const auto& t : Engine::EventSystem::Get().Tappables())
            for (int i = 0; i < c.pieces; ++i)
                if (&t.handler->GetGameObject() == &PieceOf(PlayerId::One, i)->GetGameObject()) reached.push_back(t);
        ASSERT_EQ(reached.size(), static_cast<size_t>(c.pieces)) << "each piece can be reached";
        for (const auto& t : reached) {
            EXPECT_GE(t.bounds.width + 0.01f, 110.0f);
            EXPECT_GE(t.bounds.height + 0.01f, 110.0f);
        }
        Piece* target = static_cast<Piece*>(nullptr);
        for (int i = 0; i < c.pieces; ++i)
            if (&reached.back().handler->GetGameObject() == &PieceOf(PlayerId::One, i)->GetGameObject())
                target = PieceOf(PlayerId::One, i);
        ASSERT_TRUE(target);
        int moves = 0;
        auto sub = target->MoveStart.Subscribe([&moves](Piece*) { ++moves; });
        TapAt(reached.back().tapPoint);
        EXPECT_EQ(moves, 1);
        StopGame();
    }
}

// The die rolls from a tap on its body, and only on its own seat's turn.
TEST_F(TapsOnTheBoard, TheDieRollsFromATapOnItsBodyOnlyOnItsTurn) {
    Start(GameType::Local, PlayersCount::Two);
    int rolls = 0;
    auto one = Seat(PlayerId::One)->PlayerDice->OnRoll.Subscribe([&rolls](PlayerId, int) { ++rolls; });
    auto three = Seat(PlayerId::Three)->PlayerDice->OnRoll.Subscribe([&rolls](PlayerId, int) { ++rolls; });
    TapDie(PlayerId::Three, 2);  // not its turn
    EXPECT_EQ(rolls, 0);
    TapDie(PlayerId::One, 2);
    EXPECT_EQ(rolls, 1);
}

// Pass-and-play seats are people: their tags say so, while analytics keeps the seat names.
// Against bots the tags name the bots. The leave dialog speaks of a fee only where one is paid.
TEST_F(TapsOnTheBoard, TagsAndTheLeaveDialogFitTheKindOfMatch) {
    struct Case {
        GameType type;
        const char* seatThreeTag;
        const char* leaveMessage;
    } cases[] = {{GameType::Local, "Player 3", ConfirmExitPopup::ProgressLostText},
                 {GameType::WithBot, "Bot 3", ConfirmExitPopup::FeeLostText}};
    for (const auto& c : cases) {
        Start(c.type, PlayersCount::Four);
        Player* three = Seat(PlayerId::Three);
        EXPECT_EQ(three->NameTag->GetComponent<Engine::Text>()->text, c.seatThreeTag);
        EXPECT_EQ(three->GetName(), "Bot 3");
        auto* exit = Eng().FindObjectOfType<ConfirmExitPopup>(true);
        exit->Open();
        m_Runner->RunFor(0.5);
        EXPECT_EQ(exit->Message->text, c.leaveMessage);
    }
}

// The banner covers no control of the match, and its own button opens the advertiser's page.
TEST_F(TapsOnTheBoard, TheBannerCoversNoControlAndItsButtonOpensItsPage) {
    Start(GameType::WithBot, PlayersCount::Four);
    m_Runner->RunFor(1.0);
    Engine::GameObject* banner = Platform::AdNetwork::BannerObject();
    ASSERT_NE(banner, nullptr);
    Rect strip{};
    for (auto* g : banner->GetComponentsInChildren<Engine::Graphic>())
        if (g->GetGameObject().Name() == "Background") strip = Drawn(*g);
    ASSERT_GT(strip.height, 0.0f);
    for (Player* seat : Eng().FindObjectsOfType<Player>(true))
        for (auto* control : seat->GetGameObject().GetComponentsInChildren<Engine::Button>(true)) {
            const Rect r = Drawn(*control->GetComponent<Engine::Graphic>());
            const Rect hidden = Intersection(r, strip);
            EXPECT_EQ(hidden.width * hidden.height, 0.0f) << control->GetGameObject().Name() << " of seat "
                                                          << Enums::ToString(seat->Id) << " is under the banner";
        }

    Platform::LinkOpener::ClearRequests();
    int clicks = 0;
    auto sub = Platform::AdNetwork::OnBannerClicked.Subscribe([&clicks] { ++clicks; });
    Engine::GameObject* open = banner->FindChild("Open");
    ASSERT_NE(open, nullptr);
    TapAt(Drawn(*open->GetComponent<Engine::Graphic>()).Center());
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(Platform::LinkOpener::Requests().size(), 1u);
    EXPECT_EQ(Platform::LinkOpener::Requests()[0], BuildSettings::AdSampleUrl);
}

// No popup of the match puts anything a player can tap under the banner: each one opened as its
// owner opens it (the Dice panel laid out for its seats), with every seat count and both modes.
TEST_F(TapsOnTheBoard, NoPopupPutsAControlUnderTheBanner) {
    struct Case {
        GameType type;
        PlayersCount count;
        Enums::GameMode mode;
    } cases[] = {{GameType::WithBot, PlayersCount::Four, Enums::GameMode::Battle},
                 {GameType::WithBot, PlayersCount::Two, Enums::GameMode::Classic},
                 {GameType::Local, PlayersCount::Four, Enums::GameMode::Classic}};
    for (const Case& c : cases) {
        // A new start of the app for each: the ad network starts again and shows the banner.
        StopGame();
        ResetProcessState();
        StartMatch(c.type, c.count, c.mode, Enums::PlayerColor::Blue, 11);
        ASSERT_TRUE(m_Runner->RunUntil([&] { return BannerStrip().height > 0; }, 3));
        const Rect strip = BannerStrip();
        ASSERT_GT(strip.height, 0.0f);
        for (Popup* popup : Eng().FindObjectsOfType<Popup>(true)) {
            const std::string name = popup->GetGameObject().Name();
            SCOPED_TRACE(name + ", " + std::to_string(static_cast<int>(c.count)) + " seats");
            if (auto* dice = popup->GetComponent<MatchDicePanel>())
                dice->Open();
            else
                popup->Open();
            m_Runner->RunFor(Popup::AnimationDuration + 0.1);
            ASSERT_TRUE(popup->IsOpen());
            for (auto* control : popup->GetGameObject().GetComponentsInChildren<Engine::Selectable>()) {
                const auto* face = control->GetComponent<Engine::Graphic>();
                ASSERT_NE(face, nullptr) << control->GetGameObject().Name();
                const Rect hidden = Intersection(Drawn(*face), strip);
                EXPECT_EQ(hidden.width * hidden.height, 0.0f) << control->GetGameObject().Name() << " is under the banner";
            }
            popup->Close();
            m_Runner->RunFor(Popup::AnimationDuration + 0.1);
        }
    }
}

// The back button (Escape) asks whether to leave the match, and a second press closes that
// question again: the open popup on top goes first.
TEST_F(TapsOnTheBoard, TheBackKeyOpensTheLeaveQuestionAndThenClosesIt) {
    Start(GameType::WithBot, PlayersCount::Two);
    auto* exit = Eng().FindObjectOfType<ConfirmExitPopup>(true);
    ASSERT_NE(exit, nullptr);
    ASSERT_FALSE(exit->IsOpen());
    Engine::Input::Get().InjectKey(Engine::Key::Escape);
    m_Runner->RunFor(0.6);
    EXPECT_TRUE(exit->IsOpen());
    Engine::Input::Get().InjectKey(Engine::Key::Escape);
    m_Runner->RunFor(0.6);
    EXPECT_FALSE(exit->IsOpen());
    EXPECT_EQ(Eng().ActiveScene(), GameScene::Name) << "the back key never leaves by itself";
}

}  // namespace
}  // namespace Kestrune
