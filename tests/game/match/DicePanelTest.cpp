// The in-match "Dice" panel: what it shows for the counts of a real match, and its pictures,
// rendered offscreen to PNG in $KESTRUNE_SCREENSHOT_DIR, else <build>/screenshots/dice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "FrameShot.h"
#include "MatchFixture.h"
#include "engine/ui/Text.h"
#include "game/match/MatchState.h"
#include "game/match_ui/DiceCountsView.h"
#include "game/match_ui/MatchDicePanel.h"
#include "game/match_ui/PlayerNameTag.h"
#include "game/widgets/Popup.h"

namespace Kestrune {
namespace {

using Enums::GameType;
using Enums::PlayerId;
using Enums::PlayersCount;
using Faces = std::array<int, 6>;

std::string TextOf(const Engine::Ref<Engine::Text>& t) {
    return t ? t->text : std::string();
}

class DicePanelTest : public TestSupport::MatchFixture {
protected:
    MatchDicePanel* Panel() { return Eng().FindObjectOfType<MatchDicePanel>(true); }
    void Shot(const std::string& file) {
        EXPECT_GT(TestSupport::ShootFrame(*m_Runner, TestSupport::MatchShotDir("dice") / file, 540, 960, 12), 30u);
    }
};

// The panel is reached from the in-match menu and shows each playing seat's counts of this
// match as they are, the fairness line judged on the die's own rolls only.
TEST_F(DicePanelTest, TheMenusDicePanelShowsEachPlayingSeatsRollsOfTheMatch) {
    struct Case {
        PlayersCount count;
        std::vector<PlayerId> rows;
    };
    const Case cases[] = {
        {PlayersCount::Two, {PlayerId::One, PlayerId::Three}},
        {PlayersCount::Four, {PlayerId::One, PlayerId::Two, PlayerId::Three, PlayerId::Four}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.count));
        Start(GameType::WithBot, c.count);
        auto& counts = Eng().Service<MatchState>().DiceCounts;
        // Seat One: 70 rolls of its own (a fair spread), the first six forced, two faces chosen.
        counts[0] = {};
        counts[0].Random = {12, 11, 13, 10, 12, 12};
        counts[0].ForcedSixes = 1;
        counts[0].Chosen = {0, 0, 0, 1, 0, 1};
        // Seat Three: a die far too fond of six; seat Two (when it plays): too few to say.
        counts[2] = {};
        counts[2].Random = {10, 12, 11, 9, 10, 48};
        counts[1] = {};
        counts[1].Random = {3, 5, 2, 4, 6, 1};

        // Through the menu, as a player opens it.
        for (Engine::Button* b : Eng().FindObjectsOfType<Engine::Button>(true))
            if (b->GetGameObject().Name() == "Menu Button") b->Press();
        for (Engine::Button* b : Eng().FindObjectsOfType<Engine::Button>(true))
            if (b->GetGameObject().Name() == "Dice" && b->GetGameObject().ActiveInHierarchy()) b->Press();
        m_Runner->RunFor(0.7);
        MatchDicePanel* panel = Panel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->GetComponent<Popup>()->IsOpen());

        std::vector<PlayerId> shown;
        for (int s = 0; s < 4; ++s)
            if (panel->Rows[static_cast<size_t>(s)]->GetGameObject().ActiveSelf())
                shown.push_back(static_cast<PlayerId>(s));
        EXPECT_EQ(shown, c.rows);
        const DiceCountsView& one = *panel->Rows[0].Get();
        EXPECT_EQ(TextOf(one.TitleText), Seat(PlayerId::One)->NameTag->GetShownName());
        EXPECT_EQ(TextOf(one.TotalText), "73 rolls");
        EXPECT_EQ(TextOf(one.FaceTexts[3]), "10");  // the chosen four is not the die's
        EXPECT_EQ(TextOf(one.SixesText), "Sixes 14 \u00b7 1 given by the rules \u00b7 2 chosen after an ad");
        EXPECT_EQ(TextOf(one.FairnessText), "Random rolls: in line with a fair die (p = 0.99)");
        const DiceCountsView& three = *panel->Rows[2].Get();
        EXPECT_EQ(TextOf(three.TitleText), "Bot 3");
        EXPECT_EQ(TextOf(three.FairnessText).rfind("Random rolls: unusual so far (p ", 0), 0u);
        if (c.count == PlayersCount::Four) {
            const DiceCountsView& two = *panel->Rows[1].Get();
            EXPECT_EQ(TextOf(two.FairnessText), "Random rolls: too few rolls to judge");
            Shot("match_dice_panel_four_seats.png");
        } else {
            Shot("match_dice_panel_two_seats.png");
        }
        // A roll while the panel is open shows at once.
        counts[2].Random[0] += 1;
        m_Runner->Step();
        EXPECT_EQ(TextOf(three.FaceTexts[0]), "11");
    }
}

}  // namespace
}  // namespace Kestrune
