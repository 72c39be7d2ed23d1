// Online play's lobby in two real windows: two games, each its own guest, against one
// kestrune-server on loopback, driven by clicks and typing through their X servers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../server/ServerProcess.h"
#include "WindowSession.h"
#include "tests/support/LoopbackPort.h"

namespace Kestrune::TestSupport {
namespace {

namespace fs = std::filesystem;
using Json = WindowSession::Json;


class OnlineWindowWalk : public ::testing::Test {
protected:
    // A skip or a failed assertion here leaves later members unset; TearDown still runs and copes
    // with null windows and a null server.
    void SetUp() override {
        const char* bin = std::getenv("KESTRUNE_TEST_BIN_DIR");
        if (!bin) GTEST_SKIP() << "KESTRUNE_TEST_BIN_DIR is not set";
        game = fs::path(bin) / "app/kestrune/kestrune";
        if (!fs::exists(game) || Server::Tests::ServerProcess::Binary().empty()) GTEST_SKIP() << "not built";
        if (std::string missing = WindowSession::MissingTools(); !missing.empty()) GTEST_SKIP() << "missing " << missing;
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The pictures lie outside `dir`, so they outlast TearDown; those of the previous run are
        // cleared first.
        pictures = fs::path(bin) / "test-pictures/online" / name;
        fs::remove_all(pictures);
        // The process id and the test's name keep runs side by side out of each other's folders.
        dir = fs::temp_directory_path() / ("kestrune-online-walk-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The online port is chosen here because both the server's arguments and the games' ws
        // address need it; the HTTP port is asked of the server once it is up.
        onlinePort = TestSupport::UnusedLoopbackPort();
        server = std::make_unique<Server::Tests::ServerProcess>(
            Server::Tests::ServerProcess::Binary(), (dir / "backend.sqlite").string(), "normal",
            std::vector<std::string>{"--online-port", std::to_string(onlinePort), "--online-time-scale", "0.003"});
        ASSERT_NE(server->Port(), 0) << "kestrune-server did not start";
    }
    void TearDown() override {
        // The games stop before their server does, and before their stderr is read, so the printed
        // text is complete.
        for (auto* s : {host.get(), guest.get()}) {
            if (!s) continue;
            s->Stop();
            if (HasFailure()) std::printf("game stderr:\n%s\n", s->GameErrors().c_str());
        }
        server.reset();
        std::error_code ec;
        // A failed test keeps its folder, with the traces and logs of both windows.
        if (!HasFailure()) fs::remove_all(dir, ec);
    }

    // A game of its own (data folder, X server) at the shared backend, signed in as a guest,
    // on the online screen's choices.
    std::unique_ptr<WindowSession> OpenLobby(const std::string& who) {
        // `who` must differ between the two windows, since trace, logs and game data all go under
        // this folder.
        auto s = std::make_unique<WindowSession>(dir / who, game);
        const std::string backend = "http://127.0.0.1:" + std::to_string(server->Port());
        const std::string online = "ws://127.0.0.1:" + std::to_string(onlinePort) + "/online";
        // These are EXPECT rather than ASSERT because a fatal assertion cannot return from a
        // function with a result. The session is handed back even when a step failed, and the test
        // goes on with it.
        EXPECT_TRUE(s->Launch({"--seed", "3", "--backend", backend, "--online", online})) << s->Error();
        EXPECT_TRUE(s->Tap("Login Canvas/Content/Buttons/Guest Button", 60)) << who << ": no guest button";
        EXPECT_TRUE(s->Tap("Start Canvas/Tab Contents/Home Content/Play online", 30)) << who << ": no Play online";
        EXPECT_TRUE(OnlinePage(*s, "Choices", 30)) << who << " never saw the choices";
        return s;
    }
    // Gives the index of the first matching trace line at or after `from`, or nullopt when time
    // runs out. An empty title accepts whatever title the page has.
    static std::optional<size_t> OnlinePage(WindowSession& s, const std::string& page, double seconds, size_t from = 0,
                                            const std::string& title = {}) {
        return s.WaitFor(
            [&](const Json& j) {
                return j.value("e", "") == "online" && j.value("page", "") == page && (title.empty() || j.value("title", "") == title);
            },
            seconds, from);
    }
    // The first room line from `from` on with `people` people in it.
    static std::optional<Json> Room(WindowSession& s, size_t people, double seconds, size_t from = 0) {
        auto at = s.WaitFor(
            [&](const Json& j) { return j.value("e", "") == "room" && j["players"].size() == people; }, seconds, from);
        if (!at) return std::nullopt;
        // The trace is read afresh here, so the index found above holds only while the game does
        // nothing but append to it.
        return s.Lines()[*at];
    }
    void Shot(WindowSession& s, const std::string& name) { EXPECT_TRUE(s.Shot(pictures / (name + ".png"))) << name; }

    fs::path game, dir, pictures;
    int onlinePort = 0;
    std::unique_ptr<Server::Tests::ServerProcess> server;
    std::unique_ptr<WindowSession> host, guest;
};

TEST_F(OnlineWindowWalk, CreateRoomInOneWindowJoinItByCodeInTheOtherAndStart) {
    host = OpenLobby("host");
    guest = OpenLobby("guest");
    Shot(*host, "01-host-choices");
    ASSERT_TRUE(host->Tap("Online Canvas/Choices/Friends/Create Room"));
    // The search can start at the first trace line, because this host has not been in a room
    // before.
    auto created = Room(*host, 1, 20);
    ASSERT_TRUE(created) << "no room for the host";
    const std::string code = (*created)["code"];
    // The guest types this code below, and Type refuses anything but letters and digits.
    ASSERT_EQ(code.size(), 6u);
    EXPECT_TRUE((*created)["host"].get<bool>());
    // Waiting for the button first means the picture shows the room page ready for use.
    ASSERT_TRUE(host->WaitForTappable("Online Canvas/Room Page/Room/Start Match", 10));
    Shot(*host, "02-host-room");

    // The field is tapped first so that the typed keys go to it.
    ASSERT_TRUE(guest->Tap("Online Canvas/Choices/Friends/Room Code"));
    ASSERT_TRUE(guest->Type(code));
    Shot(*guest, "03-guest-code-typed");
    ASSERT_TRUE(guest->Tap("Online Canvas/Choices/Friends/Join Room"));
    auto joined = Room(*guest, 2, 20);
    ASSERT_TRUE(joined) << "the guest never got into the room";
    EXPECT_EQ((*joined)["code"], code);
    EXPECT_FALSE((*joined)["host"].get<bool>());
    // Starting from the first line does no harm: the host's earlier room line has one person and
    // is passed over.
    ASSERT_TRUE(Room(*host, 2, 20)) << "the host never saw the guest come in";
    Shot(*guest, "04-guest-room");
    Shot(*host, "05-host-room-two");

    // Counted before the tap, so a line written between the tap and the wait is still searched.
    // With 40 lines so far, the search begins at index 40, the first new one.
    const size_t hostBefore = host->LineCount(), guestBefore = guest->LineCount();
    ASSERT_TRUE(host->Tap("Online Canvas/Room Page/Room/Start Match"));
    EXPECT_TRUE(OnlinePage(*host, "Message", 20, hostBefore, "Match on")) << "the host's match did not start";
    EXPECT_TRUE(OnlinePage(*guest, "Message", 20, guestBefore, "Match on")) << "the guest's match did not start";
    Shot(*host, "06-host-starting");
    Shot(*guest, "07-guest-starting");
    // The server plays both seats on their deadlines (a fast time scale) to the end; each window
    // then shows the result and that the match's dice were verified.
    auto hostEnd = OnlinePage(*host, "Message", 90, hostBefore, "Match over");
    // Both games write their traces while the host is being waited for, so a guest line that came
    // meanwhile is found on the first look.
    auto guestEnd = OnlinePage(*guest, "Message", 90, guestBefore, "Match over");
    // Both indexes are dereferenced next, so a missing one has to end the test here.
    ASSERT_TRUE(hostEnd && guestEnd) << "no end in one of the windows";
    const std::string hostText = host->Lines()[*hostEnd]["text"], guestText = guest->Lines()[*guestEnd]["text"];
    // One window won and the other came second, and both checked the dice.
    EXPECT_NE(hostText.find("You came"), std::string::npos) << hostText;
    // "You came" takes 8 of the 16 characters; the other 8 reach into the words after it, which
    // must differ between the windows.
    EXPECT_NE(hostText.substr(0, 16), guestText.substr(0, 16)) << hostText << " / " << guestText;
    for (const std::string& text : {hostText, guestText}) EXPECT_NE(text.find("dice were verified"), std::string::npos) << text;
    Shot(*host, "08-host-over");
    Shot(*guest, "09-guest-over");
}

TEST_F(OnlineWindowWalk, QuickMatchSeatsTwoWindowsTogether) {
    host = OpenLobby("first");
    guest = OpenLobby("second");
    const size_t firstBefore = host->LineCount();
    ASSERT_TRUE(host->Tap("Online Canvas/Choices/Quick Match/Find Match"));
    // The second window searches only after the first is seen searching, so there is someone for
    // it to be seated with.
    ASSERT_TRUE(OnlinePage(*host, "Message", 20, firstBefore, "Quick match")) << "no search under way";
    Shot(*host, "01-first-searching");
    const size_t secondBefore = guest->LineCount();
    ASSERT_TRUE(guest->Tap("Online Canvas/Choices/Quick Match/Find Match"));
    EXPECT_TRUE(OnlinePage(*guest, "Message", 30, secondBefore, "Match on")) << "the second was not seated";
    // Searching again from firstBefore is fine, as the title passes over the "Quick match" lines
    // already there.
    EXPECT_TRUE(OnlinePage(*host, "Message", 30, firstBefore, "Match on")) << "the first was not seated";
    Shot(*host, "02-first-starting");
    Shot(*guest, "03-second-starting");
}

}  // namespace
}  // namespace Kestrune::TestSupport
