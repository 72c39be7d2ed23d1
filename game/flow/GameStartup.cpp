#include "game/flow/GameStartup.h"

#include <memory>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/render/FontLibrary.h"
#include "game/flow/SceneAudio.h"
#include "game/backend/BackendConfig.h"
#include "game/menus/BackKey.h"
#include "game/online/OnlineAddress.h"
#include "game/persistence/DataFolder.h"
#include "game/persistence/SaveData.h"
#include "game/services/Logger.h"
#include "game/services/Utils.h"
#include "game/session/Session.h"
#include "platform/AdNetwork.h"
#include "platform/AdRewardToken.h"
#include "platform/AssetFolder.h"
#include "platform/DeviceInfo.h"

namespace Kestrune {
namespace {

// What start-up opened, kept until shutdown or the end of the session. The backend is
// declared last so it stops before the stores close.
struct Running {
    DataPersistence::DataFolder::Stores stores;  // preferences, credentials, the record's key
    std::unique_ptr<PlayFab::HostedBackend> backend;
};
struct Started {
    std::unique_ptr<Running> running;
};
std::unique_ptr<Running>& TheRunning() { return Session::Current().Get<Started>().running; }

}  // namespace

std::string GameStartup(Engine::Runtime& engine, const StartupOptions& options) {
    PrepareEngine(engine);
    return GameStartup(options);
}

void PrepareEngine(Engine::Runtime& engine) {
    // The engine's components find the running game's state through it.
    Session::Current().Attach(engine);
    // Anything a component lets escape becomes an error report, never a crash.
    engine.OnUncaughtError = [](const std::string& what) { Logger::LogError(what); };
    // The list of fallback fonts (other scripts, emoji) sits with the game's assets.
    Engine::FontLibrary::AddSearchDirectory(Platform::AssetFolder::Root() / "fonts");
    // The back button answers in every scene.
    engine.Service<UI::BackKey>();
    // Every scene mutes its effects with the sounds setting and clicks with its buttons.
    engine.Service<Audio::SceneAudio>().Attach(engine);
}

std::string GameStartup(const StartupOptions& options) {
    std::error_code ec;
    if (!options.dataDir.empty()) {
        std::filesystem::create_directories(options.dataDir, ec);
        if (ec) return "cannot create the data folder " + options.dataDir.string() + ": " + ec.message();
        Platform::DeviceInfo::SetDataDir(options.dataDir);
    }
    Logger::SetVerbose(options.verbose);
    Utils::ForceOffline(options.offline);

    auto running = std::make_unique<Running>();
    const auto& dir = Platform::DeviceInfo::DataDir();
    running->stores = DataPersistence::DataFolder::OpenStores(dir);
    // The ad network stand-in signs its completion tokens with the key the local backend checks.
    Platform::AdNetwork::SetSigningKey(Platform::AdRewardToken::KeyFor(dir));
    if (!options.offline) {
        try {
            running->backend = PlayFab::BackendConfig::Connect(dir, options.backendUrl, options.titleId, options.startLocalBackend);
            // Our own backend knows its online port; another one is asked at the next port.
            OnlinePlay::OnlineAddress::Configure(!options.onlineUrl.empty() ? options.onlineUrl
                                                 : running->backend        ? running->backend->OnlineUrl()
                                                                           : "");
        } catch (const std::invalid_argument& e) {
            return std::string("--backend: ") + e.what();
        } catch (const std::exception& e) {
            // The game is playable without its backend: progress stays local until the next start.
            Logger::LogException(Exception(std::string("The local game backend did not start: ") + e.what(),
                                           "GameStartup", "Connect"));
            Utils::ForceOffline(true);
        }
    }
    TheRunning() = std::move(running);

    // An unreadable record is kept aside and reported; the game goes on from a new state.
    DataPersistence::SaveData::LoadOnStartup();
    return {};
}

void GameShutdown(Engine::Runtime& engine) {
    Engine::Application::OnQuit.Raise();
    engine.OnUncaughtError = nullptr;
    GameShutdown();
}

void GameShutdown() {
    Utils::ForceOffline(false);
    auto& running = TheRunning();
    if (!running) return;
    running->backend.reset();  // stops the local backend before the stores close
    running.reset();
}

}  // namespace Kestrune
