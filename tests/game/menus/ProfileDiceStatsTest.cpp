// On the start screen: the profile's lifetime dice statistics, read from the save record, and
// the bots' level on the set-up popup, with their pictures rendered offscreen to PNG.
#include <gtest/gtest.h>

#include <set>

#include "MenuFixture.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Text.h"
#include "game/match/GameManager.h"
#include "game/match_ui/DiceCountsView.h"
#include "game/menus/LifetimeDiceStats.h"
#include "game/widgets/Popup.h"
#include "game/persistence/SaveData.h"

namespace Kestrune::TestSupport {
namespace {

using DataPersistence::SaveData;

class ProfileDiceStatsTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        auto r = std::make_unique<Engine::OffscreenRenderer>(540, 960);
        m_Picture = r.get();
        ASSERT_TRUE(m_Picture->Ok()) << m_Picture->Error();
        Engine::RenderService::Get().SetRenderer(std::move(r));
    }
    void Shot(const std::string& file) {
        m_Runner->Step();
        std::set<uint32_t> colours;
        for (int y = 0; y < 960; y += 8)
            for (int x = 0; x < 540; x += 8) colours.insert(m_Picture->PixelAt(x, y) & 0xffffff);
        EXPECT_GT(colours.size(), 100u) << "a real screen, not a flat fill";
        ASSERT_TRUE(m_Picture->SavePng(ScreenshotDir() / file)) << m_Picture->Error();
    }
    Engine::OffscreenRenderer* m_Picture = nullptr;
};

// The profile opens the player's lifetime counts; they are read afresh whenever shown.
TEST_F(ProfileDiceStatsTest, TheProfileShowsTheLifetimeDiceCountsOfTheSaveRecord) {
    DiceFaceCounts lifetime;
    lifetime.Random = {341, 356, 329, 348, 337, 352};
    lifetime.ForcedSixes = 23;
    lifetime.Chosen = {0, 1, 0, 2, 3, 9};
    SaveData::State().DiceRolls = lifetime;
    m_Runner->LoadScene("3. Start");
    m_Runner->Step();
    Press("Profile Tab");
    RunFor(1.0);
    Shot("profile-dice-button.png");
    Press("Dice Stats");
    RunFor(Popup::AnimationDuration + 0.1);
    auto* stats = E().FindObjectOfType<LifetimeDiceStats>(true);
    ASSERT_NE(stats, nullptr);
    ASSERT_TRUE(stats->GetGameObject().ActiveInHierarchy());
    const DiceCountsView& view = *stats->View.Get();
    EXPECT_EQ(view.Shown(), lifetime);
    EXPECT_EQ(view.TotalText->text, "2101 rolls");
    EXPECT_EQ(view.FaceTexts[5]->text, "352");
    EXPECT_EQ(view.SixesText->text, "Sixes 384 \u00b7 23 given by the rules \u00b7 15 chosen after an ad");
    EXPECT_EQ(view.FairnessText->text, "Random rolls: in line with a fair die (p = 0.92)");
    Shot("profile-lifetime-dice.png");
    Press("Close");
    RunFor(Popup::AnimationDuration + 0.1);

    // After another match, shown again: the record is read afresh.
    SaveData::State().DiceRolls.Add(6, DiceRollKind::ForcedSix);
    Press("Dice Stats");
    RunFor(Popup::AnimationDuration + 0.1);
    EXPECT_EQ(view.SixesText->text, "Sixes 385 \u00b7 24 given by the rules \u00b7 15 chosen after an ad");
}

// A new player has no rolls yet: zero counts, and no verdict on so few.
TEST_F(ProfileDiceStatsTest, ANewPlayerHasNoRollsToJudge) {
    m_Runner->LoadScene("3. Start");
    m_Runner->Step();
    Press("Profile Tab");
    RunFor(1.0);
    Press("Dice Stats");
    RunFor(Popup::AnimationDuration + 0.1);
    const DiceCountsView& view = *E().FindObjectOfType<LifetimeDiceStats>(true)->View.Get();
    EXPECT_EQ(view.TotalText->text, "0 rolls");
    EXPECT_EQ(view.FairnessText->text, "Random rolls: too few rolls to judge");
}

TEST_F(ProfileDiceStatsTest, TheSetUpPopupOffersTheBotLevel) {
    m_Runner->LoadScene("3. Start");
    m_Runner->Step();
    Press("Play vs bots");
    RunFor(0.8);
    TapOn("Hard");
    RunFor(0.4);
    EXPECT_EQ(GameManager::Chosen().Bots, Enums::BotLevel::Hard);
    Shot("setup-bot-level.png");
}

}  // namespace
}  // namespace Kestrune::TestSupport
