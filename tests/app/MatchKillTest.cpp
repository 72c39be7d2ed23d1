// The real kestrune killed with SIGKILL in the middle of a match, started again on the same data
// folder and resumed from the start screen: the board is laid out as the last completed move
// left it and the same seat plays. Both runs are read from their traces.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

std::vector<json> ReadTrace(const fs::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto j = json::parse(line, nullptr, false);
        if (!j.is_discarded()) lines.push_back(j);
    }
    return lines;
}

pid_t Launch(const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("KESTRUNE_AUDIO", "silent", 1);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

class MatchKill : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("KESTRUNE_TEST_BIN_DIR");
        if (!bin || !fs::exists(fs::path(bin) / "app/kestrune/kestrune")) GTEST_SKIP() << "kestrune is not built";
        game = (fs::path(bin) / "app/kestrune/kestrune").string();
        dir = fs::temp_directory_path() / ("kestrune-kill-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::vector<std::string> Common() const {
        return {game, "--data-dir", (dir / "data").string(), "--offline", "--offscreen", "--seed", "7"};
    }
    std::string game;
    fs::path dir;
};

TEST_F(MatchKill, AKilledMatchResumesWhereItsLastMoveEnded) {
    // A four-seat Battle match against bots, the person rolling whenever the die takes a tap,
    // killed a few seconds in.
    {
        std::ofstream play(dir / "play.txt");
        for (int t = 1; t < 120; ++t)
            play << "at " << t * 0.25 << (t % 2 ? " tap Dice\n" : " tap (Player One) Blue Piece 1\n");
        play << "at 600 quit\n";
    }
    auto first = Common();
    for (const char* a : {"--scene", "game", "--type", "withbot", "--mode", "battle", "--players", "4"}) first.push_back(a);
    first.insert(first.end(), {"--script", (dir / "play.txt").string(), "--trace", (dir / "first.jsonl").string()});
    const pid_t pid = Launch(first);
    ASSERT_GT(pid, 0);
    // Killed once a few turns have been given: offscreen, the game runs faster than the clock,
    // so waiting a fixed time could find it already gone.
    auto turnsSoFar = [&] {
        int n = 0;
        for (const json& j : ReadTrace(dir / "first.jsonl")) n += j.value("e", "") == "turn";
        return n;
    };
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (turnsSoFar() < 8 && std::chrono::steady_clock::now() < giveUp && ::waitpid(pid, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    // The board at the last turn given: the snapshot is written just before it.
    std::map<std::string, std::vector<int>> cells, atLastTurn;
    std::string lastSeat;
    int turns = 0;
    for (const json& j : ReadTrace(dir / "first.jsonl")) {
        const std::string e = j.value("e", "");
        if (e == "start")
            for (const auto& seat : j["seats"]) cells[seat[0].get<std::string>()] = {0, 0, 0, 0};
        if (e == "move") cells[j["seat"]][j["piece"].get<size_t>()] = j["to"];
        if (e == "capture" || e == "explode") cells[j["victim"]][j["victim_piece"].get<size_t>()] = 0;
        if (e == "turn") {
            lastSeat = j["seat"];
            atLastTurn = cells;
            ++turns;
        }
    }
    ASSERT_GT(turns, 3) << "the match had not got going when it was killed";

    std::ofstream(dir / "resume.txt") << "at 0.5 tap Resume match\nat 4 quit\n";
    auto second = Common();
    second.insert(second.end(), {"--scene", "start", "--script", (dir / "resume.txt").string(), "--trace",
                                 (dir / "second.jsonl").string()});
    const pid_t again = Launch(second);
    ASSERT_GT(again, 0);
    ::waitpid(again, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const auto trace = ReadTrace(dir / "second.jsonl");
    bool resumed = false;
    for (size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].value("e", "") != "resume") continue;
        resumed = true;
        for (const auto& [seat, expected] : atLastTurn)
            EXPECT_EQ(trace[i]["pieces"][seat].get<std::vector<int>>(), expected) << seat;
        // The first turn after it goes to the seat whose turn it was.
        for (size_t k = i + 1; k < trace.size(); ++k)
            if (trace[k].value("e", "") == "turn") {
                EXPECT_EQ(trace[k]["seat"], lastSeat);
                break;
            }
        break;
    }
    EXPECT_TRUE(resumed) << "no resume line in the second run's trace";
}

}  // namespace
