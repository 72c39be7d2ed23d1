#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/TempFolder.h"

namespace Kestrune::Engine {
namespace {

using Testing::TempFolder;
using Values = std::map<std::string, PreferenceStore::Value>;

// Two sets that differ in every key, type, value and length, so any mix or cut of them
// would be seen. Long texts make the write itself a good part of each flush.
Values MakeSet(int which) {
    Values set;
    const int count = which == 0 ? 60 : 45;
    for (int i = 0; i < count; ++i) {
        const std::string key = "key" + std::to_string(i);
        switch ((i + which) % 3) {
            case 0:
                set[key] = i * (which == 0 ? 1 : -3);
                break;
            case 1:
                set[key] = static_cast<float>(i) / (which == 0 ? 7.0f : 3.0f);
                break;
            default:
                set[key] = std::string(2000 + i, which == 0 ? 'a' : 'b');
                break;
        }
    }
    set[which == 0 ? "only in A" : "only in B"] = which;
    return set;
}

void Apply(PreferenceStore& store, const Values& values) {
    store.DeleteAll();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            store.SetInt(key, *i);
        else if (const float* f = std::get_if<float>(&value))
            store.SetFloat(key, *f);
        else
            store.SetString(key, std::get<std::string>(value));
    }
}

// Runs in the forked child: flush the two sets in turn until killed.
[[noreturn]] void FlushForever(const std::filesystem::path& file, int readyPipe) {
    const Values sets[2] = {MakeSet(0), MakeSet(1)};
    PreferenceStore store(file);
    for (unsigned long round = 1;; ++round) {
        Apply(store, sets[round % 2]);
        if (!store.Flush()) ::_exit(3);
        char flushed = 1;  // one byte per finished flush
        if (::write(readyPipe, &flushed, 1) != 1) ::_exit(4);
    }
}

// A failed assertion in the parent must not leave a child flushing forever.
struct ChildGuard {
    pid_t Pid = -1;
    int ReadFd = -1;
    ~ChildGuard() {
        if (Pid > 0) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
        }
        if (ReadFd >= 0) ::close(ReadFd);
    }
};

TEST(PreferenceStoreKill, KilledMidFlushLeavesTheOldOrTheNewSet) {
    const Values setA = MakeSet(0), setB = MakeSet(1);
    TempFolder folder;
    const auto file = folder / "prefs.json";
    {
        PreferenceStore first(file);
        Apply(first, setA);
        ASSERT_TRUE(first.Flush());
    }

    std::mt19937 random(std::random_device{}());
    // Kills spread over two flush rounds, measured on the first child: sanitizer builds are slower.
    std::uniform_int_distribution<long> delayMicros(0, 1);
    int sawA = 0, sawB = 0, killedInsideFlush = 0;
    // At least 120 kills, and more if too few landed inside a write (slow builds spend most
    // of a flush encoding).
    int round = 0;
    for (; round < 1000 && (round < 120 || killedInsideFlush < 5); ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            FlushForever(file, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        ChildGuard guard{child, pipeFds[0]};
        char ready = 0;
        ASSERT_EQ(::read(pipeFds[0], &ready, 1), 1) << "child failed before its first flush";
        if (round == 0) {
            constexpr int measured = 20;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < measured; ++i) ASSERT_EQ(::read(pipeFds[0], &ready, 1), 1);
            const auto perFlush = std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::steady_clock::now() - start) /
                                  measured;
            delayMicros = std::uniform_int_distribution<long>(0, 2 * perFlush.count() + 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        guard.Pid = -1;
        // The read end stays open until now: closed earlier, the child's next write would end it by SIGPIPE.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child stopped by itself: " << status;

        if (std::filesystem::exists(file.string() + ".tmp")) ++killedInsideFlush;
        PreferenceStore reopened(file);
        ASSERT_FALSE(reopened.LastOpenError()) << "round " << round << ": " << *reopened.LastOpenError();
        const bool isA = reopened.Values() == setA, isB = reopened.Values() == setB;
        ASSERT_TRUE(isA || isB) << "round " << round << ": a mixed or partial store with "
                                << reopened.Values().size() << " entries";
        sawA += isA;
        sawB += isB;
    }
    EXPECT_EQ(folder.CountStartingWith("prefs.json.corrupt"), 0);
    // The kills landed at varied moments, including inside a write.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
    EXPECT_GE(killedInsideFlush, 5);
    std::cout << "[ info ] " << round << " kills: old/new set " << sawA << "/" << sawB << ", "
              << killedInsideFlush << " inside a write\n";
}

}  // namespace
}  // namespace Kestrune::Engine
