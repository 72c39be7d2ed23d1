// The game played by hand in its real window: clicks go through the X server as a person's
// do, and every step is checked against what the game reports in its trace.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "WindowSession.h"

namespace Kestrune::TestSupport {
namespace {

namespace fs = std::filesystem;
using Json = WindowSession::Json;

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

class WindowWalk : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("KESTRUNE_TEST_BIN_DIR");
        if (!bin) GTEST_SKIP() << "KESTRUNE_TEST_BIN_DIR is not set";
        game = fs::path(bin) / "app/kestrune/kestrune";
        if (!fs::exists(game)) GTEST_SKIP() << "kestrune is not built";
        if (std::string missing = WindowSession::MissingTools(); !missing.empty())
            GTEST_SKIP() << "missing " << missing << " (scripts/install-deps.sh installs them)";
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        pictures = fs::path(bin) / "test-pictures/window" / name;
        fs::remove_all(pictures);
        dir = fs::temp_directory_path() / ("kestrune-walk-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        session = std::make_unique<WindowSession>(dir, game);
    }
    void TearDown() override {
        if (!session) return;
        session->Stop();
        if (HasFailure()) std::printf("game stderr:\n%s\n", session->GameErrors().c_str());
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(dir, ec);
    }

    void Shot(const std::string& name) { EXPECT_TRUE(session->Shot(pictures / (name + ".png"))) << name; }

    // The scene named, loaded after trace line `from`.
    std::optional<size_t> WaitScene(const std::string& scene, double seconds, size_t from = 0) {
        return session->WaitFor([&](const Json& j) { return j.value("e", "") == "scene" && j.value("name", "") == scene; },
                                seconds, from);
    }

    // Splash, the login screen of a first launch, a guest sign-in, then the menu.
    void ReachMenu() {
        ASSERT_TRUE(session->Launch({"--seed", "7"})) << session->Error();
        ASSERT_TRUE(WaitScene("1. Splash", 30)) << "never showed the splash";
        Shot("01-splash");
        ASSERT_TRUE(WaitScene("2. Login", 30)) << "a first launch never reached the login screen";
        ASSERT_TRUE(session->Tap("Login Canvas/Content/Buttons/Guest Button")) << "no guest button";
        ASSERT_TRUE(WaitScene("3. Start", 30)) << "never reached the menu";
        ASSERT_TRUE(session->WaitForTappable("Start Canvas/Tab Contents/Home Content/Play vs bots", 20));
        Shot("02-menu");
    }

    // Opens the set-up popup with `entry`, chooses what `choices` name, and starts the match.
    void StartMatch(const std::string& entry, const std::vector<std::string>& choices = {}) {
        ASSERT_TRUE(session->Tap("Start Canvas/Tab Contents/Home Content/" + entry)) << entry << " never tappable";
        ASSERT_TRUE(session->WaitForTappable("Match Setup/Content/Body/Start", 20)) << "no set-up popup";
        for (const auto& c : choices) ASSERT_TRUE(session->Tap("Match Setup/Content/Body/" + c)) << c;
        Shot("03-setup");
        const size_t before = session->LineCount();
        ASSERT_TRUE(session->Tap("Match Setup/Content/Body/Start"));
        ASSERT_TRUE(WaitScene("5. Loading", 20, before)) << "Start did not go through Loading";
        ASSERT_TRUE(WaitScene("4. Game", 30, before)) << "the match never loaded";
        ASSERT_TRUE(session->WaitForEvent("start", 20, before));
    }

    // Taps `seat`'s die and returns the face rolled (0 when nothing rolled).
    int RollDie(const std::string& seat) {
        const size_t before = session->LineCount();
        if (!session->Tap("Canvas/Player " + seat + "/Dice", 30)) return 0;
        auto roll = session->WaitForEvent("roll", 10, before, seat);
        return roll ? session->Lines()[*roll].value("value", 0) : 0;
    }

    // Taps a movable piece of `seat` and returns its "move" line.
    std::optional<Json> MoveAPiece(const std::string& seat) {
        const std::string prefix = "(Player " + seat + ") ";
        auto piece = session->WaitForTappableWhere(
            [&](const Json& item) { return StartsWith(item.value("name", ""), prefix); }, 15);
        if (!piece) return std::nullopt;
        const size_t before = session->LineCount();
        if (!session->Click(*piece)) return std::nullopt;
        auto move = session->WaitForEvent("move", 10, before, seat);
        if (!move) return std::nullopt;
        auto lines = session->Lines();
        // The click reached that very piece through the hit test.
        bool clicked = false;
        for (size_t i = before; i < lines.size(); ++i)
            clicked = clicked || (lines[i].value("e", "") == "click" && lines[i].value("name", "") == piece->value("name", ""));
        EXPECT_TRUE(clicked) << "no click on " << piece->dump();
        return lines[*move];
    }

    // Match menu, leave, confirm: back in the menu.
    void LeaveMatch() {
        ASSERT_TRUE(session->Tap("Canvas/Top Bar/Menu Button"));
        ASSERT_TRUE(session->WaitForTappable("Canvas/Menu/Leave", 10)) << "the match menu did not open";
        Shot("07-match-menu");
        ASSERT_TRUE(session->Tap("Canvas/Menu/Leave"));
        ASSERT_TRUE(session->WaitForTappable("Confirm Exit/Content/Yes", 10)) << "no leave dialog";
        Shot("08-leave-dialog");
        const size_t before = session->LineCount();
        ASSERT_TRUE(session->Tap("Confirm Exit/Content/Yes"));
        ASSERT_TRUE(WaitScene("3. Start", 30, before)) << "leaving did not return to the menu";
        ASSERT_TRUE(session->WaitForTappable("Start Canvas/Tab Contents/Home Content/Play vs bots", 20)) << "the menu does not answer";
        Shot("09-back-in-menu");
    }

    fs::path game, dir, pictures;
    std::unique_ptr<WindowSession> session;
};

TEST_F(WindowWalk, AgainstBotsFromTheSplashToAMoveAndBackToTheMenu) {
    ReachMenu();
    StartMatch("Play vs bots");
    ASSERT_TRUE(session->WaitForEvent("turn", 20, 0, "One"));
    Shot("04-match");
    // Against bots the player's first roll is a six, so a piece can leave the yard.
    EXPECT_EQ(RollDie("One"), 6);
    Shot("05-rolled");
    auto move = MoveAPiece("One");
    ASSERT_TRUE(move) << "no piece of seat One moved";
    EXPECT_EQ((*move)["from"], 0);
    EXPECT_EQ((*move)["to"], 1);
    EXPECT_NE((*move)["cell"], 0);
    Shot("06-moved");
    LeaveMatch();
}

TEST_F(WindowWalk, PassAndPlayEverySeatRollsByHandUntilAPieceMoves) {
    ReachMenu();
    StartMatch("Pass and play");
    // Both seats are people: whoever's die is offered is tapped, until a six lets a piece out.
    std::optional<Json> move;
    std::set<std::string> rolled;
    size_t turn = *session->WaitForEvent("turn", 20);
    for (int attempt = 0; attempt < 40 && !move; ++attempt) {
        auto die = session->WaitForTappableWhere(
            [](const Json& item) {
                const std::string path = item.value("path", "");
                return StartsWith(path, "Canvas/Player ") && item.value("name", "") == "Dice";
            },
            30, turn);
        ASSERT_TRUE(die) << "no die was offered";
        const std::string path = die->value("path", "");
        const std::string seat = path.substr(std::string("Canvas/Player ").size(),
                                             path.size() - std::string("Canvas/Player ").size() - std::string("/Dice").size());
        const int face = RollDie(seat);
        ASSERT_GE(face, 1) << seat << "'s die did not roll";
        ASSERT_LE(face, 6);
        rolled.insert(seat);
        if (attempt == 0) Shot("05-rolled");
        if (face == 6) {
            move = MoveAPiece(seat);
        } else {
            auto next = session->WaitForEvent("turn", 10, turn + 1);
            ASSERT_TRUE(next) << "no next turn after a " << face;
            turn = *next;
        }
    }
    // Both people had the die by hand.
    EXPECT_TRUE(move || rolled.size() == 2);
    ASSERT_TRUE(move) << "forty rolls and no six";
    EXPECT_EQ((*move)["to"], 1);
    Shot("06-moved");
    LeaveMatch();
}

TEST_F(WindowWalk, BattleTheBombsButtonArmsTheRolledPieces) {
    ReachMenu();
    StartMatch("Play vs bots", {"Mode/Battle"});
    ASSERT_TRUE(session->WaitForEvent("turn", 20, 0, "One"));
    ASSERT_EQ(RollDie("One"), 6);
    // A new player starts with a few bombs; the button is offered once pieces can move.
    auto bombs = session->WaitForTappable("Canvas/Player One/Bombs Button", 15);
    ASSERT_TRUE(bombs) << "the bombs button is covered or not offered";
    const size_t before = session->LineCount();
    ASSERT_TRUE(session->Click(*bombs));
    auto arm = session->WaitForEvent("arm", 10, before, "One");
    ASSERT_TRUE(arm) << "pressing the bombs button armed nothing";
    EXPECT_FALSE(session->Lines()[*arm]["pieces"].empty());
    Shot("05-armed");
    ASSERT_TRUE(MoveAPiece("One"));
    Shot("06-moved");
    LeaveMatch();
}

}  // namespace
}  // namespace Kestrune::TestSupport
