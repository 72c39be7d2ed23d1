/*
 * Checks what the online lobby shows when play cannot start, how the player gets back to the start
 * screen, and the rules for the online address and the room code of an invite. The lobby tests
 * configure the service before loading the scene, and load StartScene along with it so that Back
 * and Close have somewhere to lead. Waits on the game have a limit, so a screen that never appears
 * fails the test. The address and invite tests are plain tables that need no engine.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/backend/ClientApiTransport.h"
#include "game/match/GameFixture.h"
#include "game/menus/OnlineLobbyController.h"
#include "game/online/OnlineAddress.h"
#include "game/online/OnlineInvite.h"
#include "game/scenes/OnlineScene.h"
#include "game/scenes/StartScene.h"
#include "game/services/Utils.h"
#include "game/widgets/NetworkChecker.h"
#include "tests/support/LoopbackPort.h"

namespace Kestrune::Testing {
namespace {

using Controllers::OnlineLobbyController;
using Engine::GameObject;
using Page = OnlineLobbyController::Page;


class OnlineLobbyTest : public TestSupport::GameFixture {
protected:
    // Credentials are set through static calls and outlast a test's engine, so they are forgotten
    // here before the next test starts.
    void TearDown() override {
        PlayFab::ClientApiTransport::ForgetAllCredentials();
        GameFixture::TearDown();
    }
    OnlineLobbyController& Lobby() { return *m_Runner->GetEngine().FindObjectOfType<OnlineLobbyController>(); }
    std::string Title() { return Lobby().MessageTitle->text; }
    bool Visible(const char* name) {
        return GameObject::Find(name) != nullptr;  // finds active objects only
    }
    // The object must be active, or Find returns null and the helper stops before the tap.
    void TapOn(const char* name) {
        GameObject* g = GameObject::Find(name);
        ASSERT_NE(g, nullptr) << name;
        Engine::Vec3 p = g->GetTransform().Position();
        Engine::Input::Get().InjectTap({p.x, p.y});
        m_Runner->Step();
    }
};

// What stops online play is said plainly, and Back always leads to the start screen.
TEST_F(OnlineLobbyTest, SaysWhyOnlinePlayCannotStartAndLeadsBack) {
    struct Case {
        const char* name;
        bool signedIn;
        const char* title;
        bool retry;
    };
    // Retry is expected only for the failed connection; a signed-out player has to sign in first.
    const Case cases[] = {
        {"signed out", false, "Sign in first", false},
        {"the service cannot be reached", true, "Cannot connect", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The online port is the one after the backend's, so taking one away puts the online
        // address on the unused port itself.
        PlayFab::ClientApiTransport::Configure("http://127.0.0.1:" + std::to_string(TestSupport::UnusedLoopbackPort() - 1), "T1");
        // Both branches set the state outright, so a row does not depend on what an earlier one
        // left behind.
        if (c.signedIn)
            PlayFab::ClientApiTransport::SetCredentials("P1", "ticket");
        else
            PlayFab::ClientApiTransport::ForgetAllCredentials();
        LoadOnNewEngine<OnlineScene, StartScene>(3);
        // The fixture starts the game offline; these cases have a network and a backend on loopback.
        Utils::ForceOffline(false);
        Utils::SetBackendIsLoopback(true);
        // The title is waited for, since a failed connection is not known in the first frame. That
        // gets a far longer limit than the way back, which only changes the scene.
        ASSERT_TRUE(m_Runner->RunUntil([&] { return Title() == c.title; }, 120)) << Title();
        EXPECT_EQ(Lobby().Showing(), Page::Message);
        EXPECT_FALSE(Visible("Choices"));
        EXPECT_EQ(Visible("Retry"), c.retry);
        TapOn("Back");
        ASSERT_TRUE(m_Runner->RunUntil([&] { return m_Runner->GetEngine().ActiveScene() == StartScene::Name; }, 2));
        // Ends this row's game before the next row loads a new engine.
        StopGame();
    }
}

// Without the network the lobby is covered by the no-network overlay; its Close leads back to the
// start screen, where offline play goes on.
TEST_F(OnlineLobbyTest, WithoutTheNetworkTheOverlayLeadsBackToTheStartScreen) {
    PlayFab::ClientApiTransport::Configure("http://127.0.0.1:" + std::to_string(TestSupport::UnusedLoopbackPort() - 1), "T1");
    // Set before the load, unlike in the test above, because the overlay must be up after the
    // first step.
    Utils::ForceOffline(true);
    LoadOnNewEngine<OnlineScene, StartScene>(3);
    m_Runner->Step();
    auto* checker = m_Runner->GetEngine().FindObjectOfType<NetworkChecker>();
    ASSERT_TRUE(checker);
    EXPECT_TRUE(checker->IsShown());
    m_Runner->RunFor(0.5);
    TapOn("Close");
    ASSERT_TRUE(m_Runner->RunUntil([&] { return m_Runner->GetEngine().ActiveScene() == StartScene::Name; }, 2));
    // The switch is static and would otherwise carry over into later tests.
    Utils::ForceOffline(false);
}

TEST(OnlineAddress, IsTheBackendsHostOnTheNextPort) {
    struct Case {
        const char* http;
        const char* ws;
    };
    // A port in the address goes up by one, 8123 to 8124; without one the scheme's default does,
    // 443 to 444 and 80 to 81. Port 65535 has no next port, so it gives an empty result, as do
    // another scheme, a missing host and a port that is not a number.
    const Case cases[] = {
        {"http://127.0.0.1:8123", "ws://127.0.0.1:8124/online"},
        {"http://localhost:8123/", "ws://localhost:8124/online"},
        {"https://games.example.org", "wss://games.example.org:444/online"},
        {"http://example.org", "ws://example.org:81/online"},
        {"ftp://example.org", ""},
        {"http://:80", ""},
        {"http://host:65535", ""},
        {"http://host:8x", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(OnlinePlay::OnlineAddress::FromBackend(c.http), c.ws) << c.http;
}

TEST(OnlineInvite, KeepsARoomCodeOnceAndDropsAnythingElse) {
    struct Case {
        const char* link;
        std::optional<std::string> code;
    };
    // A code is trimmed and put in capitals before it is kept. One character too many is refused,
    // and so is KX7P2O, which differs from the accepted code only in its last letter.
    const Case cases[] = {{"kx7p2m", "KX7P2M"}, {" KX7P2M ", "KX7P2M"}, {"KX7P2O", std::nullopt}, {"", std::nullopt},
                          {"KX7P2MM", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        OnlinePlay::OnlineInvite::Set(c.link);
        // Asked before Take, which empties the store.
        EXPECT_EQ(OnlinePlay::OnlineInvite::Pending(), c.code.has_value());
        EXPECT_EQ(OnlinePlay::OnlineInvite::Take(), c.code);
        EXPECT_FALSE(OnlinePlay::OnlineInvite::Take()) << "taken once";
    }
}

}  // namespace
}  // namespace Kestrune::Testing
