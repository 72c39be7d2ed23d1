/*
 * Drives the start screen with injected taps and drags and checks which tab opens, how the
 * contents slide, which clicks are logged and which scene follows. Most tests begin with Open,
 * which loads the scene, records the tabs' open and close callbacks in one list and runs a frame.
 * TakeEvents empties that list, so a comparison covers only what happened since the list was last
 * taken. The helpers inject input and then step the runner, so the game has handled it before the
 * checks. Slides take time, so tests wait 0.6 seconds before checking where contents rest.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "game/menus/ProfileUI.h"
#include "game/menus/StartController.h"
#include "game/menus/tabs/TabControls.h"
#include "game/menus/tabs/TabUI.h"
#include "game/widgets/Popup.h"
#include "game/persistence/SaveData.h"
#include "game/scenes/OnlineScene.h"
#include "game/scenes/StartScene.h"
#include "game/match/GameFixture.h"

namespace Kestrune::Testing {
namespace {

using Engine::GameObject;
using Engine::PointerPhase;
using Engine::Vec2;

// The start screen as the game opens it, on a data folder of the test's own.
class StartScreenTest : public TestSupport::GameFixture {
protected:
    void Open() {
        LoadOnNewEngine<StartScene>(9);
        Tabs::TabControls& tabs = Tabs();
        // Subscribing comes after the load, which creates the tabs, and before the first step, in
        // which the home tab opens. A later subscription would miss the "open 1" that the first
        // test expects.
        m_Opened = tabs.OnOpen.Subscribe([this](int i) { m_Events.push_back("open " + std::to_string(i)); });
        m_Closed = tabs.OnClose.Subscribe([this](int i) { m_Events.push_back("close " + std::to_string(i)); });
        m_Runner->Step();
    }
    Tabs::TabControls& Tabs() { return *m_Runner->GetEngine().FindObjectOfType<Tabs::TabControls>(); }
    // A tab's position is its index in the Tabs list and also the number in the recorded events:
    // shop 0, home 1, profile 2.
    GameObject& Content(int position) { return *Tabs().Tabs[size_t(position)]->TabContent.Get(); }
    void TapOn(const char* name) {
        GameObject* g = GameObject::Find(name);
        // A failed assertion returns from this helper only. The test is marked as failed but goes
        // on without the tap.
        ASSERT_NE(g, nullptr) << name;
        Engine::Vec3 p = g->GetTransform().Position();
        Engine::Input::Get().InjectTap({p.x, p.y});
        m_Runner->Step();
    }
    // A drag over the tabs' contents, `dx` canvas units (pixels here) across, in `steps` moves.
    void Drag(float dx, int steps = 1) {
        auto& input = Engine::Input::Get();
        const Vec2 start{0, 300};
        input.InjectPointer(PointerPhase::Down, start);
        m_Runner->Step();
        // The moves are evenly spaced: 700 across in 7 steps gives offsets of 100, 200 and so on
        // up to 700. The casts keep the fraction from being an integer division, which would be 0
        // until the last move.
        for (int i = 1; i <= steps; ++i) {
            input.InjectPointer(PointerPhase::Move, start + Vec2{dx * float(i) / float(steps), 0});
            m_Runner->Step();
        }
        input.InjectPointer(PointerPhase::Up, start + Vec2{dx, 0});
        m_Runner->Step();
        m_Runner->RunFor(0.6);  // the slide ends
    }
    std::vector<std::string> TakeEvents() { return std::exchange(m_Events, {}); }
    // The analytics events' names, in order, from the stand-in's file in the data folder.
    std::vector<std::string> Logged() const {
        std::vector<std::string> names;
        std::ifstream in(m_DataDir / "analytics.jsonl");
        // The file is read afresh on each call, and a missing file gives an empty list. Blank
        // lines are skipped because parsing an empty text throws.
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) names.push_back(nlohmann::json::parse(line)["name"]);
        return names;
    }

    // Declared before the subscriptions, so it is destroyed after them: their callbacks write into
    // this list.
    std::vector<std::string> m_Events;
    Engine::Subscription m_Opened, m_Closed;
};

TEST_F(StartScreenTest, OpensOnHomeAndChangesTabByButton) {
    Open();
    EXPECT_EQ(Tabs().CurrentTabIndex(), StartScene::HomeTab);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"open 1"})) << "the first opening closes nothing";
    EXPECT_TRUE(Content(StartScene::HomeTab).ActiveSelf());
    EXPECT_FALSE(Content(StartScene::ShopTab).ActiveSelf());
    EXPECT_FALSE(Content(StartScene::ProfileTab).ActiveSelf());

    TapOn("Profile Tab");
    m_Runner->RunFor(0.6);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"close 1", "open 2"}));
    EXPECT_TRUE(Content(StartScene::ProfileTab).ActiveSelf());
    EXPECT_FALSE(Content(StartScene::HomeTab).ActiveSelf()) << "hidden once it slid out";
    EXPECT_FLOAT_EQ(Content(StartScene::ProfileTab).GetTransform().LocalPosition().x, 0);

    TapOn("Profile Tab");
    EXPECT_TRUE(TakeEvents().empty()) << "the open tab's button does nothing";

    // Going from 2 to 0 passes over the home tab without opening it, so only one close and one
    // open are recorded.
    Tabs().SelectTab(StartScene::ShopTab);  // "go to shop"
    m_Runner->RunFor(0.6);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"close 2", "open 0"}));
    EXPECT_TRUE(Content(StartScene::ShopTab).ActiveSelf());
}

// The tab buttons log where the player goes; in the shop, a design list counts as the inventory
// and the bombs do not.
TEST_F(StartScreenTest, TabsAndTheShopsDesignListsLogTheirClicks) {
    Open();
    TapOn("Shop Tab");
    // TapOn aims at where a button is at that moment, so the slide has to end before the shop's
    // own buttons are tapped.
    m_Runner->RunFor(0.6);
    TapOn("PIECES");
    TapOn("BOMBS");
    TapOn("DICE");
    TapOn("Profile Tab");
    m_Runner->RunFor(0.6);
    std::vector<std::string> clicks;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. Other logged events are left out of the comparison.
    for (const std::string& n : Logged())
        if (n.rfind("click_", 0) == 0) clicks.push_back(n);
    // Five taps give four entries: PIECES and DICE each count as the inventory, and BOMBS adds
    // nothing.
    EXPECT_EQ(clicks, (std::vector<std::string>{"click_shop", "click_inventory", "click_inventory", "click_profile"}));
}

// A higher tab comes in from the right while the old one leaves to the left, and back.
TEST_F(StartScreenTest, ContentsSlideTowardsTheSideOfTheTabThatWasOpen) {
    Open();
    TapOn("Profile Tab");
    // A tenth of a second stops in the middle of the slide, where the sign of x shows the side
    // each content is on. At rest the open one is at 0.
    m_Runner->RunFor(0.1);
    EXPECT_GT(Content(StartScene::ProfileTab).GetTransform().LocalPosition().x, 0);
    EXPECT_LT(Content(StartScene::HomeTab).GetTransform().LocalPosition().x, 0);
    m_Runner->RunFor(0.6);
    TapOn("Shop Tab");
    m_Runner->RunFor(0.1);
    EXPECT_LT(Content(StartScene::ShopTab).GetTransform().LocalPosition().x, 0);
    EXPECT_GT(Content(StartScene::ProfileTab).GetTransform().LocalPosition().x, 0);
}

TEST_F(StartScreenTest, SwipesStepOneTabPerDragAndStopAtTheEnds) {
    Open();
    // Drops the "open 1" from opening the screen, so the final list starts with the first swipe.
    TakeEvents();
    struct Step {
        const char* what;
        float dx;
        int steps;
        int tabAfter;
    };
    // The rows run in order on one screen, and each starts from the tab the row before it left
    // open. The long drag passes the threshold at its second move, 200 pixels, and still changes
    // only from tab 2 to tab 1.
    const Step steps[] = {
        {"a drag of 125 pixels is not a swipe", -125, 1, 1},
        {"126 pixels to the left: the next tab", -126, 1, 2},
        {"left on the last tab: nothing", -400, 1, 2},
        {"one long drag to the right changes one tab", 700, 7, 1},
        {"right again", 200, 1, 0},
        {"right on the first tab: nothing", 400, 1, 0},
        {"left", -300, 2, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Drag(s.dx, s.steps);
        EXPECT_EQ(Tabs().CurrentTabIndex(), s.tabAfter);
    }
    // Eight entries are four changes of tab; the too short drag and the two at the ends add none.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"close 1", "open 2", "close 2", "open 1", "close 1", "open 0", "close 0", "open 1"}));
}

TEST_F(StartScreenTest, TheStartScreenStampsTheLastLogin) {
    auto before = DataPersistence::SaveData::State().LastLogin;
    Open();
    EXPECT_NE(DataPersistence::SaveData::State().LastLogin, before);
}

TEST_F(StartScreenTest, PlayOnlineOpensTheOnlineLobby) {
    // Names OnlineScene as well, which Open does not, because the tap has to lead there.
    LoadOnNewEngine<StartScene, OnlineScene>(9);
    m_Runner->Step();
    TapOn("Play online");
    m_Runner->RunFor(0.6);
    EXPECT_EQ(m_Runner->GetEngine().ActiveScene(), OnlineScene::Name);
    EXPECT_EQ(GameObject::Find("Coming Soon"), nullptr) << "the old popup is gone";
}

}  // namespace
}  // namespace Kestrune::Testing
