// The test fixtures' engines hold no service that the game's own start-up lacks: a fixture that
// quietly adds one (as the event system once was) would let tests pass while the shipped game
// fails. One row per service; each fixture is compared with the game on the scene it stands for.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "../battle/BattleFixture.h"
#include "../match/MatchFixture.h"
#include "../menus/WidgetFixture.h"
#include "engine/async/AsyncService.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/net/NetService.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/prefs/CredentialStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderService.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/GameStartup.h"
#include "game/flow/ProcessReset.h"
#include "game/persistence/SaveData.h"
#include "game/flow/SceneRegistry.h"
#include "game/services/ads/AdsManager.h"
#include "platform/AdNetwork.h"

namespace Kestrune::TestSupport {
namespace {

using Services = std::map<std::string, bool>;

// Turns a check that throws into "not there". The preference store counts only when it names a
// file; for the credential store it is enough that Current() doesn't throw.
template <typename F>
bool Holds(F&& f) {
    try {
        return f();
    } catch (const std::exception&) {
        return false;
    }
}

// What an engine (and the process around it) has now.
Services Inspect(Engine::Runtime& e) {
    // Each row is a name and a check that runs only when called below. The checks hold the engine
    // by reference, so the table must not outlive this call.
    const std::pair<const char*, std::function<bool()>> rows[] = {
        {"input", [&] { return e.FindService<Engine::Input>() != nullptr; }},
        {"event system", [&] { return e.FindService<Engine::EventSystem>() != nullptr; }},
        {"tweens", [&] { return e.FindService<Engine::TweenManager>() != nullptr; }},
        {"physics", [&] { return e.FindService<Engine::Physics2D>() != nullptr; }},
        {"routines", [&] { return e.FindService<Engine::AsyncService>() != nullptr; }},
        {"http", [&] { return e.FindService<Engine::NetService>() != nullptr; }},
        {"renderer", [&] { return e.FindService<Engine::RenderService>() != nullptr; }},
        {"audio", [&] { return e.FindService<Engine::AudioService>() != nullptr; }},
        {"errors reported", [&] { return static_cast<bool>(e.OnUncaughtError); }},
        {"preference store", [] { return Holds([] { return !Engine::PreferenceStore::Current().File().empty(); }); }},
        {"credential store", [] { return Holds([] { return (void)Engine::CredentialStore::Current(), true; }); }},
        {"save record", [] { return DataPersistence::SaveData::HasState(); }},
        {"ads manager", [&] { return e.FindObjectOfType<Ads::AdsManager>(true) != nullptr; }},
    };
    Services out;
    // Every row gets an entry, present or not, so two results have the same keys and can be
    // compared with at().
    for (const auto& [name, present] : rows) out[name] = present();
    return out;
}

// The game as kestrune starts it (offline, on a folder of its own), on `scene`, a second in.
Services GameOn(const std::string& scene, const std::function<void()>& before = {}) {
    std::random_device rd;
    // A random suffix keeps runs apart, so one run doesn't find the save data of another.
    const auto dir = std::filesystem::temp_directory_path() / ("kestrune-services-" + std::to_string(rd()));
    Services s;
    {
        Engine::EngineOptions eo;
        eo.dataDir = dir;
        eo.seeded = true;
        Engine::Runtime engine(eo);
        RegisterGameScenes(engine);
        // Runs with the scenes registered but before start-up and the scene load, so a game mode
        // set here is in place when the scene begins.
        if (before) before();
        StartupOptions so;
        so.dataDir = dir;
        so.offline = true;
        // Start-up answers with an error text, empty on success. A failure is recorded, and the
        // inspection still goes ahead.
        EXPECT_EQ(GameStartup(engine, so), "");
        engine.LoadScene(scene);
        for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);
        // Has to come before GameShutdown, so that it sees the running game.
        s = Inspect(engine);
        GameShutdown(engine);
    }
    // The block above has ended, so the engine is already destroyed when the process state is
    // reset and its folder deleted.
    ResetProcessState();
    std::error_code ec;
    // With an error code, a folder that can't be removed doesn't throw and fail the test.
    std::filesystem::remove_all(dir, ec);
    return s;
}

// One-way: a service in the fixture but not in the game fails, one in the game but not in the
// fixture passes. A fixture may hold less, never more.
void ExpectNothingBeyondTheGame(const Services& fixture, const Services& game, const char* fixtureName) {
    for (const auto& [service, inFixture] : fixture)
        EXPECT_TRUE(!inFixture || game.at(service)) << fixtureName << " has " << service << ", the game does not";
}

// The fixtures as their tests use them.
template <typename Fixture>
struct MatchLikeProbe : Fixture {
    // TestBody is pure virtual in googletest; an empty one lets the probe be created as a plain
    // object, outside a TEST.
    void TestBody() override {}
    Services Run() {
        // Nobody else calls SetUp and TearDown for a probe, so Run does, and inspects between them
        // while the match is up. The base depends on the template argument, so its members need
        // this->.
        this->SetUp();
        this->Start(Enums::GameType::WithBot, Enums::PlayersCount::Four);
        Services s = Inspect(this->Eng());
        this->TearDown();
        return s;
    }
};
using MatchProbe = MatchLikeProbe<MatchFixture>;
using BattleProbe = MatchLikeProbe<BattleFixture>;

// The menu counterpart: it registers the real scenes itself and runs 60 frames on Start, as many
// steps as GameOn takes.
struct WidgetProbe : Testing::WidgetFixture {
    void TestBody() override {}
    Services Run() {
        RegisterGameScenes(E());
        E().LoadScene("3. Start");
        Frames(60);
        return Inspect(E());
    }
};

TEST(StartupServices, FixturesHoldNothingThatTheGamesStartupLacks) {
    const Services gameMatch = GameOn("4. Game");
    // The mode is set in the callback, after the previous GameOn has reset the process state; the
    // Battle fixture needs a game in the same mode to be compared with.
    const Services gameBattle = GameOn("4. Game", [] { GameManager::SetGameMode(Enums::GameMode::Battle); });
    const Services gameMenu = GameOn("3. Start");

    // The game itself brings what its screens need, from the first scene on.
    for (const Services* s : {&gameMatch, &gameMenu})
        for (const char* needed : {"input", "event system", "errors reported", "preference store", "credential store",
                                   "save record"})
            EXPECT_TRUE(s->at(needed)) << needed;
    // Asked of the match only, as the loop above covers both scenes.
    EXPECT_TRUE(gameMatch.at("ads manager"));

    ExpectNothingBeyondTheGame(MatchProbe().Run(), gameMatch, "the match fixture");
    ExpectNothingBeyondTheGame(BattleProbe().Run(), gameBattle, "the Battle fixture");
    Services widgets;
    {
        // The block destroys the probe before the comparison; only the copied result is kept.
        WidgetProbe probe;
        widgets = probe.Run();
    }
    ExpectNothingBeyondTheGame(widgets, gameMenu, "the widget fixture");

    // Printed whether or not the checks above passed, as EXPECT doesn't stop the test, so a
    // failure comes with the whole table.
    std::printf("%-18s %-6s %-6s %-6s\n", "service", "match", "battle", "menu");
    for (const auto& [service, present] : gameMatch)
        std::printf("%-18s %-6s %-6s %-6s\n", service.c_str(), present ? "yes" : "-", gameBattle.at(service) ? "yes" : "-",
                    gameMenu.at(service) ? "yes" : "-");
}

}  // namespace
}  // namespace Kestrune::TestSupport
