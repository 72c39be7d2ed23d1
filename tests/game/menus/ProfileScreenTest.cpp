/*
 * Exercises the profile tab built on a live save record: the figures it shows, the opening
 * movement of its list, and the name editor worked both by its toggle and by the keyboard. Each
 * test sets the record it needs, calls Build() to make the tab and find the editor, and then
 * compares the widgets with SaveData::State(). Renames are also followed to the backend, by
 * reading the requests the proxy recorded once Drain() has run. The tables of cases share one tab
 * and one record, so a stored name carries over into the next case.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/UiBuilder.h"
#include "game/backend/BackendClientFixture.h"
#include "game/menus/PlayerNameEditHandler.h"
#include "game/menus/ProfileUI.h"
#include "game/persistence/SaveData.h"
#include "game/scenes/ProfileTabBuilder.h"

namespace Kestrune::PlayFab::Testing {
namespace {

using DataPersistence::SaveData;

// The profile tab on the real save record, signed in to the real local backend.
class ProfileScreenTest : public BackendClientTest {
public:
    // m_Profile and m_Editor are null until this has run, so a test calls it before touching
    // either. The nodes are made between BeginConstruction() and EndConstruction(), the editor is
    // looked up in the finished tree, and one frame is stepped so that the first expectations see
    // a tab that has already run. Values the tab should show from the start are put in the record
    // before the call.
    void Build() {
        m_Runner->GetEngine().BeginConstruction();
        Engine::GameObject* canvas = Engine::UiBuilder::MakeCanvas("Canvas");
        m_Content = Engine::UiBuilder::MakeNode(canvas, "Profile Content", {0, 0}, {1080, 1480});
        m_Profile = ProfileTabBuilder::Build(m_Content);
        m_Runner->GetEngine().EndConstruction();
        m_Editor = m_Runner->GetEngine().FindObjectOfType<UI::PlayerNameEditHandler>();
        m_Runner->Step();
    }
    // Hiding and showing within one call makes the tab take its being-shown path again without a
    // rebuild. No frame runs in between, so callers can check the result straight away: the new
    // win rate, or the list back at its closed spacing.
    void Reshow() {
        m_Content->SetActive(false);
        m_Content->SetActive(true);
    }
    std::string Shown(const Engine::Ref<Engine::Text>& t) const { return t->text; }
    // The display names sent to the backend, in order.
    std::vector<std::string> SentNames() const {
        std::vector<std::string> names;
        // Other operations recorded by the proxy are skipped. The list goes back to the last
        // Clear() of the proxy, so a test that wants the names of one step only clears it first.
        for (const auto& r : m_Proxy->Requests())
            if (r.Operation == "UpdateUserTitleDisplayName") names.push_back(r.Body.at("DisplayName"));
        return names;
    }
    Engine::GameObject* m_Content = nullptr;
    UI::ProfileUI* m_Profile = nullptr;
    UI::PlayerNameEditHandler* m_Editor = nullptr;
};

TEST_F(ProfileScreenTest, ShowsEveryFigureOfTheRecordAndTheRoundedWinRate) {
    auto& p = SaveData::State().Player;
    p.TotalEarnings = 123456;
    p.GameWins = 5;
    p.Player2Wins = 2;
    p.Player3Wins = 3;
    p.Player4Wins = 4;
    p.PawnCaptures = 41;
    p.WinStreak = 3;
    p.TotalGames = 7;
    SaveData::SaveLocal();
    Build();
    EXPECT_EQ(Shown(m_Profile->TotalEarningsText), "123456");
    EXPECT_EQ(Shown(m_Profile->GameWinsText), "5");
    EXPECT_EQ(Shown(m_Profile->Player2WinsText), "2");
    EXPECT_EQ(Shown(m_Profile->Player3WinsText), "3");
    EXPECT_EQ(Shown(m_Profile->Player4WinsText), "4");
    EXPECT_EQ(Shown(m_Profile->PawnCapturesText), "41");
    EXPECT_EQ(Shown(m_Profile->WinStreakText), "3");
    // 5 wins of 7 games is 71.43 percent, shown as 71%.
    EXPECT_EQ(Shown(m_Profile->WinPercentageText), "71%");

    struct Case {
        int wins, games;
        const char* shown;
    };
    // No games at all must give 0% and not a division by zero. 1 of 8 is 12.5 and goes down to 12,
    // while 3 of 8 is 37.5 and goes up to 38: both halves land on the even number. 2 of 3 is 66.67
    // and rounds up in the ordinary way.
    const Case cases[] = {{0, 0, "0%"}, {1, 3, "33%"}, {2, 3, "67%"}, {1, 8, "12%"}, {3, 8, "38%"}, {9, 9, "100%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wins) + " of " + std::to_string(c.games));
        // p refers to the live record, so these writes are what the next Reshow() reads; no save
        // or rebuild is needed.
        p.GameWins = c.wins;
        p.TotalGames = c.games;
        Reshow();
        EXPECT_EQ(Shown(m_Profile->WinPercentageText), c.shown) << "halves go to the even neighbour";
    }
}

TEST_F(ProfileScreenTest, TheListSpringsOpenEachTimeItShows) {
    Build();
    // The second visit begins with the spacing the first one left at 0, so it proves that showing
    // the tab resets the list and starts the movement again.
    for (int visit = 0; visit < 2; ++visit) {
        Reshow();
        EXPECT_FLOAT_EQ(m_Profile->StatsLayout->spacing, UI::ProfileUI::ClosedSpacing);
        // 0.08 s is still inside the starting delay, so nothing may have moved. With the 0.65 s
        // below, 0.73 s have passed since the tab was shown, and the spacing must have settled at
        // exactly 0.
        m_Runner->RunFor(0.08);
        EXPECT_FLOAT_EQ(m_Profile->StatsLayout->spacing, UI::ProfileUI::ClosedSpacing) << "waits a tenth of a second";
        m_Runner->RunFor(0.65);
        EXPECT_FLOAT_EQ(m_Profile->StatsLayout->spacing, 0);
    }
}

TEST_F(ProfileScreenTest, RenamingKeepsTheRulesAndReachesTheBackend) {
    SignInAs("Renamer");
    SaveData::State().Player.Name = "Old Name";
    Build();
    EXPECT_EQ(m_Editor->DisplayName->text, "Old Name");
    EXPECT_FALSE(m_Editor->IsEditing());
    const std::string thirty(30, 'a');
    std::string cyrillic;
    // Two-byte letters tell a limit counted in characters from one counted in bytes: a limit of 30
    // bytes would cut this name to 15 letters.
    for (int i = 0; i < 30; ++i) cyrillic += "ж";  // 30 characters, 60 bytes
    struct Case {
        const char* what;
        std::string typed;
        std::string stored;  // empty: refused, the editor stays open
        std::string reason = {};  // what the refusal says
    };
    // Outer spaces are trimmed while the one inside "Zoë Ødegård" stays. The "b" after thirty
    // letters is dropped by the field, so that name is stored shortened and not refused. In the
    // last case "Eve" fills characters 1 to 3, so the control is reported at character 4, counting
    // from one.
    const Case cases[] = {
        {"empty", "", "", UI::PlayerNameEditHandler::EmptyText},
        {"only spaces", "    ", "", UI::PlayerNameEditHandler::EmptyText},
        {"spaces around", "  Zoë Ødegård  ", "Zoë Ødegård"},
        {"thirty characters", thirty, thirty},
        {"thirty-one characters: the field holds thirty", thirty + "b", thirty},
        {"thirty Cyrillic letters", cyrillic, cyrillic},
        {"Chinese", "李小龍", "李小龍"},
        {"Arabic", "محمد", "محمد"},
        {"a text-direction control", "Eve\u202Eevil", "",
         "The name holds a text-direction control (U+202E) at character 4, which cannot be used."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew for each case, because an accepted name becomes the starting name of the next:
        // the thirty-letter case opens with "Zoë Ødegård" in the field.
        const std::string before = SaveData::State().Player.Name;
        m_Proxy->Clear();
        m_Editor->ToggleEdit();
        ASSERT_TRUE(m_Editor->IsEditing());
        EXPECT_EQ(m_Editor->InputObject->GetText(), before) << "the editor starts from the current name";
        EXPECT_FALSE(m_Editor->EditIcon->ActiveSelf());
        EXPECT_TRUE(m_Editor->SaveIcon->ActiveSelf());
        m_Editor->InputObject->SetText(c.typed);
        // The same toggle opened the editor above and now tries to save. Drain() comes before the
        // checks so that a rename request has reached the proxy by the time SentNames() is read.
        m_Editor->ToggleEdit();
        Drain();
        if (c.stored.empty()) {
            EXPECT_TRUE(m_Editor->IsEditing());
            EXPECT_EQ(m_Editor->ErrorText->text, c.reason);
            EXPECT_TRUE(m_Editor->ErrorText->GetGameObject().ActiveSelf()) << "a refusal says why";
            EXPECT_EQ(SaveData::State().Player.Name, before);
            EXPECT_TRUE(SentNames().empty());
            // A refusal leaves the editor open, and the next case's first ToggleEdit() would then
            // save instead of opening. Saving the old name, which passes the rules, closes it
            // again.
            m_Editor->InputObject->SetText(before);
            m_Editor->ToggleEdit();
            Drain();
            ASSERT_FALSE(m_Editor->IsEditing());
            continue;
        }
        EXPECT_FALSE(m_Editor->IsEditing());
        EXPECT_FALSE(m_Editor->ErrorText->GetGameObject().ActiveSelf());
        EXPECT_TRUE(m_Editor->EditIcon->ActiveSelf());
        EXPECT_FALSE(m_Editor->SaveIcon->ActiveSelf());
        EXPECT_EQ(SaveData::State().Player.Name, c.stored);
        EXPECT_EQ(m_Editor->DisplayName->text, c.stored);
        // Comparing the whole list checks two things: one request was sent, not several, and it
        // carried the stored form of the name, not the text as typed.
        EXPECT_EQ(SentNames(), std::vector<std::string>{c.stored}) << "the backend display name follows";
    }
}

// The keyboard works the editor as the toggle does: Return saves what was typed (or says why
// not), Escape closes it and the name stays.
TEST_F(ProfileScreenTest, ReturnSavesAndEscapeCancelsTheName) {
    SignInAs("Typist");
    SaveData::State().Player.Name = "Old Name";
    Build();
    // The order of the rows matters: the first stores "Typed Name", and the other two expect that
    // name to survive a cancelled and a refused edit.
    struct Case {
        const char* what;
        std::string typed;
        Engine::Key key;
        bool editing;      // after the key
        std::string name;  // stored after the key
    } cases[] = {
        {"Return saves", "Typed Name", Engine::Key::Return, false, "Typed Name"},
        {"Escape keeps the old name", "Dropped Name", Engine::Key::Escape, false, "Typed Name"},
        {"Return on nothing says why", "", Engine::Key::Return, true, "Typed Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Proxy->Clear();
        m_Editor->ToggleEdit();
        ASSERT_TRUE(m_Editor->IsEditing());
        // The editor opens with the current name in the field, so it is emptied before typing. The
        // injected text then gets a frame of its own, so that the key pressed in the next frame
        // acts on the complete text.
        m_Editor->InputObject->SetText("");
        Engine::Input::Get().InjectText(c.typed);
        m_Runner->Step();
        Engine::Input::Get().InjectKey(c.key);
        m_Runner->Step();
        Drain();
        EXPECT_EQ(m_Editor->IsEditing(), c.editing);
        EXPECT_EQ(SaveData::State().Player.Name, c.name);
        EXPECT_EQ(m_Editor->DisplayName->text, c.name);
        EXPECT_EQ(m_Editor->ErrorText->GetGameObject().ActiveSelf(), c.editing);
        // Just the first row sends a name. Escape sends nothing, and neither does a Return that
        // was refused and left the editor open.
        EXPECT_EQ(SentNames().size(), c.key == Engine::Key::Return && !c.editing ? 1u : 0u);
        // The refused Return leaves the editor open; cancelling it lets the two checks below hold
        // for each row, however the edit ended.
        if (c.editing) m_Editor->Cancel();
        EXPECT_FALSE(m_Editor->IsEditing());
        EXPECT_TRUE(m_Editor->DisplayName->GetGameObject().ActiveSelf());
    }
}

}  // namespace
}  // namespace Kestrune::PlayFab::Testing
