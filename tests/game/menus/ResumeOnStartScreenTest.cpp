/*
 * Follows an unfinished match from its stored snapshot to the start screen's resume row, and from
 * there either on to the next board or to being abandoned. The tests write a snapshot with
 * MatchSnapshotStore::Save() and then call Open(), because the row is decided when the screen
 * loads. They then act through the StartController or by tapping the shown buttons, and check what
 * is left in the store. The last test also checks the lifetime dice counts, which abandoning a
 * match adds to.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/widgets/Popup.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/match/GameManager.h"
#include "game/match/GameFixture.h"
#include "game/scenes/LoadingScene.h"
#include "game/match/MatchResume.h"
#include "game/scenes/LoadingSceneBuilder.h"
#include "game/menus/StartController.h"
#include "game/persistence/MatchSnapshotStore.h"
#include "game/scenes/StartScene.h"
#include "game/wallet/ProfileManager.h"
#include "platform/DeviceInfo.h"

namespace Kestrune::Testing {
namespace {

using DataPersistence::MatchSnapshot;
using DataPersistence::MatchSnapshotStore;

// Each call builds an equal snapshot, so a test can save one and later compare what was handed
// over with a fresh one. The three random states hold different numbers, so mixing them up would
// make the comparison fail.
MatchSnapshot TwoSeatMatch() {
    MatchSnapshot s;
    s.Type = Enums::GameType::Local;
    for (auto id : {Enums::PlayerId::One, Enums::PlayerId::Three}) {
        MatchSnapshot::Seat seat;
        seat.Id = id;
        seat.Color = id == Enums::PlayerId::One ? Enums::PlayerColor::Blue : Enums::PlayerColor::Green;
        seat.Pieces[0].Cell = 9;
        s.Seats.push_back(seat);
    }
    s.DiceRandom = {1, 2, 3, 4};
    s.MatchRandom = {5, 6, 7, 8};
    s.BotsRandom = {9, 10, 11, 12};
    return s;
}

class ResumeOnStartScreenTest : public TestSupport::GameFixture {
protected:
    // The scene is loaded on a new engine, so what one opening leaves for the next has to come
    // from stored state. Pointers and references into the earlier screen must not be used after
    // this call.
    void Open() {
        LoadOnNewEngine<StartScene, LoadingSceneBuilder>(9);
        m_Runner->Step();
    }
    // Looked up at each call, so it follows the engine of the latest Open(), which has to come
    // first: the result is dereferenced directly.
    Controllers::StartController& Controller() {
        return *m_Runner->GetEngine().FindObjectOfType<Controllers::StartController>();
    }
    // A finger on the middle of a named, shown button, then its press animation.
    void Press(const std::string& name) {
        Engine::GameObject* g = Engine::GameObject::Find(name);
        ASSERT_NE(g, nullptr) << "no " << name << " is shown";
        const Engine::Vec3 p = g->GetTransform().Position();
        Engine::Input::Get().InjectTap({p.x, p.y});
        m_Runner->RunFor(0.3);
    }
    // A row that is absent and one that is inactive, itself or through a parent, both count as not
    // shown.
    bool RowShown() {
        Engine::GameObject* row = Controller().ResumeRow.Get();
        return row && row->ActiveInHierarchy();
    }
};

TEST_F(ResumeOnStartScreenTest, OfferedOnlyForAReadableSnapshotAndGoneOnceAbandoned) {
    Open();
    EXPECT_FALSE(RowShown());

    ASSERT_TRUE(MatchSnapshotStore::Save(TwoSeatMatch()));
    Open();
    EXPECT_TRUE(RowShown());
    Controller().AbandonMatch();
    EXPECT_FALSE(RowShown());
    EXPECT_FALSE(MatchSnapshotStore::Has());
    EXPECT_FALSE(MatchResume::Pending());
    // A second opening shows that the abandoned match is gone from the store and not merely hidden
    // on the screen where it was given up.
    Open();
    EXPECT_FALSE(RowShown());

    // An unreadable one is set aside: the screen offers nothing.
    Engine::PreferenceStore::Current().SetString(MatchSnapshotStore::Key(), "{\"Version\":9}");
    // The text was written directly under the store's key, so this load meets something Save() did
    // not produce. It must turn up unchanged under the backup key; that key is optional, hence the
    // ASSERT before it is dereferenced.
    Open();
    EXPECT_FALSE(RowShown());
    ASSERT_TRUE(MatchSnapshotStore::LastBackupKey());
    EXPECT_EQ(Engine::PreferenceStore::Current().GetString(*MatchSnapshotStore::LastBackupKey()), "{\"Version\":9}");
}

TEST_F(ResumeOnStartScreenTest, ResumingHandsTheMatchAndItsSettingsToTheNextBoard) {
    ASSERT_TRUE(MatchSnapshotStore::Save(TwoSeatMatch()));
    Open();
    ASSERT_TRUE(RowShown());
    // Pressed inside a frame, as the button is: the Loading scene comes at the end of it.
    bool rowShownAfter = true;
    // rowShownAfter starts as true, so the check after the step also fails if this callback never
    // ran. It is set inside the frame, while the start screen is still there to be asked.
    m_Runner->GetEngine().GetScheduler().Invoke(0, [&] {
        Controller().ResumeMatch();
        rowShownAfter = RowShown();
    });
    m_Runner->Step();
    EXPECT_FALSE(rowShownAfter);
    EXPECT_EQ(m_Runner->GetEngine().ActiveScene(), SceneLoader::NameOf(SceneLoader::Scene::Loading));
    EXPECT_EQ(GameManager::GetGameType(), Enums::GameType::Local);
    // The count comes from the number of seats, not from their ids: One and Three make two
    // players.
    EXPECT_EQ(GameManager::GetPlayerCount(), Enums::PlayersCount::Two);
    // The snapshot stays until the resumed match replaces it, so a kill while loading loses nothing.
    EXPECT_TRUE(MatchSnapshotStore::Has());
    // The Loading scene's load carries the match on to the Game scene's.
    const auto* next = m_Runner->GetEngine().SceneArgument<SceneLoader::AfterLoading>();
    // The match is wrapped twice: the Loading scene's argument names the scene to open next, and
    // that scene's own arguments travel inside it as a std::any. The pointer form of any_cast
    // gives null for another type, so each layer is checked before it is opened.
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Target, SceneLoader::Scene::Game);
    const auto* handed = std::any_cast<MatchResume::Arguments>(&next->Arguments);
    ASSERT_NE(handed, nullptr);
    ASSERT_TRUE(handed->Snapshot);
    EXPECT_EQ(*handed->Snapshot, TwoSeatMatch());
}

// Abandon asks first and says what is lost (the fee of a paid match); keeping the match keeps it.
TEST_F(ResumeOnStartScreenTest, AbandonAsksFirstAndSaysTheFeeIsLost) {
    struct Case {
        const char* name;
        bool feePaid;
        const char* answer;
        const char* message;
        bool kept;
    } cases[] = {{"a paid match, kept", true, "Keep", Controllers::StartController::FeeLostText, true},
                 {"a paid match, given up", true, "Give up", Controllers::StartController::FeeLostText, false},
                 {"a free match, given up", false, "Give up", Controllers::StartController::ProgressLostText, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchSnapshot s = TwoSeatMatch();
        // The paid rows use a match against bots and the free one a local match, so the type
        // agrees with the fee flag that the message depends on.
        s.Type = c.feePaid ? Enums::GameType::WithBot : Enums::GameType::Local;
        s.FeePaid = c.feePaid;
        ASSERT_TRUE(MatchSnapshotStore::Save(s));
        Open();
        Press("Abandon");
        // Press() has already run 0.3 s for the button; this further time lets the popup finish
        // its own animation before its state is read.
        m_Runner->RunFor(Popup::AnimationDuration);
        Popup* ask = Controller().AbandonPopup.Get();
        ASSERT_NE(ask, nullptr);
        EXPECT_TRUE(ask->IsOpen());
        EXPECT_EQ(Controller().AbandonMessage->text, c.message);
        EXPECT_TRUE(MatchSnapshotStore::Has()) << "one tap never throws the match away";
        Press(c.answer);
        m_Runner->RunFor(Popup::AnimationDuration);
        EXPECT_FALSE(ask->IsOpen());
        EXPECT_EQ(MatchSnapshotStore::Has(), c.kept);
        EXPECT_EQ(RowShown(), c.kept);
        // The "Keep" row leaves its snapshot stored, so it is removed here and each row starts
        // from an empty store.
        MatchSnapshotStore::Delete();
    }
}

// Abandoning is leaving: the player's rolls of the closed match join the lifetime counts once.
TEST_F(ResumeOnStartScreenTest, AbandoningCountsThePlayersRollsOfThatMatch) {
    MatchSnapshot s = TwoSeatMatch();
    // Seat 0 is player One, with 1 + 2 + 3 = 6 rolls; the other seat has 24. The lifetime count
    // must grow by the 6 and not by 30.
    s.Seats[0].Dice.Random = {1, 0, 2, 0, 0, 3};
    s.Seats[1].Dice.Random = {4, 4, 4, 4, 4, 4};  // another seat's
    ASSERT_TRUE(MatchSnapshotStore::Save(s));
    const DiceFaceCounts before = ProfileManager::LifetimeDiceRolls();
    Open();
    Controller().AbandonMatch();
    DiceFaceCounts expected = before;
    expected.Add(s.Seats[0].Dice);
    EXPECT_EQ(ProfileManager::LifetimeDiceRolls(), expected);
    // The second call finds no match, so it must add nothing; otherwise the same 6 rolls would be
    // counted twice.
    Controller().AbandonMatch();  // nothing left to abandon
    EXPECT_EQ(ProfileManager::LifetimeDiceRolls(), expected);
}

}  // namespace
}  // namespace Kestrune::Testing
