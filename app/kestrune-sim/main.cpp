// kestrune-sim: plays whole matches of the Game scene headless and prints a summary; with
// --trace, one JSON line per match event.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "game/common/Enums.h"
#include "game/persistence/DataFolder.h"
#include "game/persistence/SaveData.h"
#include "game/session/Session.h"
#include "game/sim/MatchSimulator.h"
#include "game/sim/RulesSimulator.h"
#ifdef KESTRUNE_SIM_ONLINE
#include "OnlineSimulation.h"
#endif
#include "platform/AnalyticsSink.h"
#include "platform/DeviceInfo.h"

#ifdef KESTRUNE_SIM_ONLINE
namespace {

// Takes the parsed online options by value and fills in what both kinds of run share. The exit
// code is 0 only when the failure text is empty, no problem was counted and every match was
// verified: 10 matches with 9 verified give 3.
int RunOnline(Kestrune::OnlineSimulation::Options online, int players, int matches, Kestrune::Enums::GameMode mode,
              unsigned long long seed, const std::string& tracePath) {
    online.Players = players;
    online.Matches = matches;
    // The cast carries the number over unchanged, so both GameMode enums must keep matching
    // values, or online matches would play another mode than --mode names.
    online.Mode = static_cast<Kestrune::Rules::GameMode>(mode);
    online.Seed = seed;
    std::unique_ptr<std::ofstream> trace;
    // Without --trace the pointer stays null, and Run is handed that null.
    if (!tracePath.empty()) trace = std::make_unique<std::ofstream>(tracePath, std::ios::binary | std::ios::trunc);
    const auto summary = Kestrune::OnlineSimulation(online).Run(trace.get());
    std::fputs(Kestrune::OnlineSimulation::Format(summary).c_str(), stdout);
    return summary.Failure.empty() && summary.Problems == 0 && summary.Verified == summary.Matches ? 0 : 3;
}

}  // namespace
#endif

// Names are turned into enum values before any store or file is opened, so a wrong one ends the
// run with nothing written. Exit codes: 0 when no match got stuck, 1 when the trace cannot be
// opened, 2 for an unknown name, 3 for stuck matches; parser errors bring their own.
int main(int argc, char** argv) {
    using namespace Kestrune;
    CLI::App app{"Plays Kestrune matches headless and prints a summary"};
    MatchSimulator::Options options;
    int players = 4;
    std::string type = "withbot", mode = "classic", color = "blue", bots = "easy", seatOne = "person", tracePath,
        dataDir;
    unsigned long long seed = 1;
    app.add_option("--matches", options.Matches, "Number of matches")->check(CLI::Range(1, 10000000));
    app.add_option("--seed", seed, "Run seed; match i plays with a seed derived from it and i");
    // The cast to PlayersCount further down relies on this check.
    app.add_option("--players", players, "Seats: 2, 3 or 4")->check(CLI::IsMember({2, 3, 4}));
    app.add_option("--type", type, "local or withbot");
    app.add_option("--mode", mode, "classic or battle");
    app.add_option("--color", color, "The local player's colour: blue, red, green or yellow");
    app.add_option("--trace", tracePath, "Write the match events here, one JSON object per line");
    app.add_option("--data-dir", dataDir, "Player data folder (save record, analytics); none: in memory only");
    app.add_option("--max-game-seconds", options.MaxGameSeconds, "Game time after which a match counts as stuck");
    app.add_option("--bomb-stock", options.BombStock,
                   "Battle against bots: seat One's stored bombs at each match start (-1: as stored)");
    app.add_option("--bots", bots, "How the bot seats play: easy, normal or hard");
    app.add_option("--seat-one", seatOne, "Who plays seat One against bots: person, easy, normal or hard");
    app.add_option("--interrupt", options.InterruptChance,
                   "Chance per move that the match is ended abruptly soon after and resumed from its snapshot "
                   "in a new engine")
        ->check(CLI::Range(0.0, 1.0));
    bool rulesOnly = false;
    app.add_flag("--rules-only", rulesOnly,
                 "Play the matches on the rules core alone, without the engine: the same trace, far faster");
#ifdef KESTRUNE_SIM_ONLINE
    OnlineSimulation::Options online;
    app.add_option("--online", online.HttpUrl,
                   "Play online matches through the backend at this address (http://HOST:PORT): --players "
                   "simulated players (2-4), each its own guest account, --matches matches");
    app.add_option("--online-socket", online.SocketUrl, "The backend's online port (default ws://HOST:PORT+1/online)");
    app.add_option("--drop", online.Drop, "Online: chance per event that a client drops its connection and comes back")
        ->check(CLI::Range(0.0, 1.0));
#endif
    // The macro returns from main on --help or a parse error. The options are bound to the
    // variables by reference, so their values count only after this line.
    CLI11_PARSE(app, argc, argv);

    const auto t = Enums::ParseGameType(type);
    const auto m = Enums::ParseGameMode(mode);
    const auto c = Enums::ParsePlayerColor(color);
    const auto b = Enums::ParseBotLevel(bots);
    // An empty level means a person plays seat One, but a failed parse is empty too; this flag
    // tells them apart. With "hard" the level is set, with "person" it is empty and accepted, with
    // "hrad" it is empty and refused.
    const bool person = seatOne == "person";
    const auto one = person ? std::nullopt : Enums::ParseBotLevel(seatOne);
    if (!t || !m || !c || !b || (!person && !one)) {
        // Only the first wrong option in this order is named: a bad --type and a bad --bots
        // together report --type.
        std::fprintf(stderr, "kestrune-sim: unknown %s\n",
                     !t ? "--type" : !m ? "--mode" : !c ? "--color" : !b ? "--bots" : "--seat-one");
        return 2;
    }
#ifdef KESTRUNE_SIM_ONLINE
    // Leaves before the session and stores exist. Only the values passed here reach an online run,
    // so --type, --color, --bots and --data-dir do not affect it, though the names among them must
    // still parse.
    if (!online.HttpUrl.empty()) return RunOnline(online, players, options.Matches, *m, seed, tracePath);
#endif
    options.Bots = *b;
    options.SeatOne = one;
    options.Seed = seed;
    options.Type = *t;
    options.Mode = *m;
    options.Color = *c;
    options.Players = static_cast<Enums::PlayersCount>(players);

    // One session (one save record) across the matches' engines.
    Session session;
    // The save record (captures by seat One are counted in it) and analytics go to the data
    // folder when one is given, and nowhere otherwise.
    DataPersistence::DataFolder::Stores stores;
    // Declared outside the branch because SetCurrent below keeps its address, which must stay
    // valid while the matches play.
    Engine::PreferenceStore memory;
    if (!dataDir.empty()) {
        Platform::DeviceInfo::SetDataDir(dataDir);
        // The stores are opened before the save record is loaded, and the restart below repeats
        // that order.
        stores = DataPersistence::DataFolder::OpenStores(dataDir);
        DataPersistence::SaveData::LoadOnStartup();
        // After an interruption everything is read again from disk, as by a new process.
        options.Restart = [&stores, dataDir] {
            // The right side of an assignment runs first, so without this line the folder would be
            // opened again while the old stores were still alive. The stores are captured by
            // reference because main owns them and goes on using them after the restart.
            stores = {};
            stores = DataPersistence::DataFolder::OpenStores(dataDir);
            DataPersistence::SaveData::LoadOnStartup();
        };
    } else {
        Platform::AnalyticsSink::SetCollectionEnabled(false);
        Engine::PreferenceStore::SetCurrent(&memory);
        DataPersistence::SaveData::LoadLocal();
        // No disk stands behind this run, so only the save record is loaded again; the store in
        // memory is not replaced and keeps its contents across the interruption.
        options.Restart = [] { DataPersistence::SaveData::LoadLocal(); };
    }

    std::unique_ptr<std::ofstream> trace;
    if (!tracePath.empty()) {
        trace = std::make_unique<std::ofstream>(tracePath, std::ios::binary | std::ios::trunc);
        // Checked before any match plays, so a long run does not end without its trace.
        if (!*trace) {
            std::fprintf(stderr, "kestrune-sim: cannot write the trace to %s\n", tracePath.c_str());
            return 1;
        }
    }
    // Both simulators return a summary that the same Format prints, so the choice of core does not
    // matter from here on.
    const auto summary = rulesOnly ? RulesSimulator(options).Run(trace.get()) : MatchSimulator(options).Run(trace.get());
    std::fputs(MatchSimulator::Format(summary, options).c_str(), stdout);
    if (trace) trace->flush();
    // The store is a local declared after the session and stores, so it is destroyed before them;
    // clearing the pointer keeps their destructors from finding a dead store.
    if (dataDir.empty()) Engine::PreferenceStore::SetCurrent(nullptr);
    return summary.Stuck == 0 ? 0 : 3;
}
