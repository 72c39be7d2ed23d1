#include <cstdlib>
#include <set>

#include "SplashLoginFixture.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"
#include "game/menus/CloudConflictHandler.h"
#include "game/auth/ProgressSyncChecker.h"
#include "game/widgets/Popup.h"
#include "game/persistence/SaveData.h"

namespace Kestrune::Auth::Testing {
namespace {

std::filesystem::path ScreenshotDir() {
    if (const char* d = std::getenv("KESTRUNE_SCREENSHOT_DIR"); d && *d) return d;
    if (const char* s = std::getenv("KESTRUNE_SOURCE_DIR"); s && *s) return std::filesystem::path(s) / "out/screenshots";
    return std::filesystem::temp_directory_path() / "kestrune-screenshots";
}

// The way in, drawn offscreen at the phone's size in each of its states.
class SignInScreenshot : public SplashLoginFlow {
public:
    void SetUp() override {
        SplashLoginFlow::SetUp();
        auto renderer = std::make_unique<Engine::OffscreenRenderer>(540, 960);
        m_Off = renderer.get();
        Engine::RenderService::Get().SetRenderer(std::move(renderer));
        std::filesystem::create_directories(ScreenshotDir());
    }
    // Lets animations settle, draws, saves, and checks the picture is a real screen.
    void Shot(const std::string& name, double settle = 0.8) {
        StepUntil([] { return false; }, settle);
        m_Runner->Step();
        ASSERT_TRUE(m_Off->SavePng(ScreenshotDir() / (name + ".png"))) << m_Off->Error();
        std::set<uint32_t> colours;
        for (int y = 0; y < 960; y += 8)
            for (int x = 0; x < 540; x += 8) colours.insert(m_Off->PixelAt(x, y) & 0xffffff);
        EXPECT_GT(colours.size(), 40u) << name << " looks empty";
    }
    Engine::OffscreenRenderer* m_Off = nullptr;
};

TEST_F(SignInScreenshot, SplashLoginAndPopupsInEveryState) {
    // The splash, then with the store's update offered.
    m_Runner->LoadScene(FirstSceneName);
    Shot("signin-splash", 0.5);
    auto reply = m_Backend->Post("/provider/store/control", nlohmann::json{{"current_version", "99.0"}}.dump(),
                                 "application/json");
    ASSERT_TRUE(reply && reply->status == 200);
    m_Runner->LoadScene(FirstSceneName);
    ASSERT_TRUE(StepUntil([&] {
        auto* s = E().FindObjectOfType<SplashController>();
        return s && s->UpdateAvailablePopup && s->UpdateAvailablePopup->IsOpen();
    }));
    Shot("signin-splash-update");
    StoreCurrentVersion("");

    // The login screen: buttons, loading, sign-in failed.
    ASSERT_EQ(Launch(), SceneNames::Login);
    Shot("signin-login-buttons", 0.3);
    Prompt("facebook", "silent");
    Login()->LoginWithFacebook();
    Shot("signin-login-loading", 0.6);
    // Drawing every frame of the 30 s wait is slow: the failed picture comes from a refusal.
    ASSERT_EQ(Launch(), SceneNames::Login);
    Prompt("facebook", "refuse");
    Login()->LoginWithFacebook();
    ASSERT_TRUE(StepUntil([&] { return !Login()->IsSigningIn(); }, 20));
    Shot("signin-login-failed", 0.3);

    // No network with a remembered sign-in: the message, try again and play offline.
    Prompt("facebook", "accept", "Pictured");
    ASSERT_TRUE(Run(AuthScreen::AuthLoginWithFacebook()).has_value());
    Utils::ForceOffline(true);
    ASSERT_EQ(Launch(), SceneNames::Login);
    Shot("signin-login-network-error", 0.3);

    // The conflict popup over the login screen.
    Login()->ConflictHandler->Show(DataPersistence::DateTime::UtcNow(), DataPersistence::DateTime(),
                                   [](CloudConflictHandler::CloudConflictResolution) {});
    Shot("signin-conflict-popup");
    CloudConflictHandler::SetConflictFoundAndUnResolved(false);

    // The start screen of a signed-in player without network: the badge under its top bar.
    Login()->PlayOffline();
    ASSERT_TRUE(WaitFor(SceneNames::Start));
    auto* checker = E().FindObjectOfType<ProgressSyncChecker>();
    ASSERT_NE(checker, nullptr);
    EXPECT_TRUE(checker->SyncWarning->ActiveInHierarchy());
    Shot("signin-sync-badge", 0.5);
}

}  // namespace
}  // namespace Kestrune::Auth::Testing
