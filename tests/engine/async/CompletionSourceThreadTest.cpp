/*
 * Completes sources from worker threads while the main thread spawns the awaiters and steps the
 * frames that resume them. Awaiters report through raw pointers to the tests' locals, so those
 * must outlive any resume. Workers are joined before a test ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/async/CompletionSource.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "tests/engine/async/AsyncTestSupport.h"

using namespace Kestrune::Engine;
using Kestrune::Engine::Testing::StepUntil;

namespace {

struct Seen {
    int value = 0;
    std::thread::id thread;
    bool inFrame = false;
};

Task<void> AwaitOn(CompletionSource<int> s, Seen* out) {
    out->value = co_await s.Wait();
    out->thread = std::this_thread::get_id();
    out->inFrame = Runtime::Current().InFrame();
}

// Worker threads complete many sources while the main thread keeps stepping frames: every
// awaiter resumes once, on the main thread, inside a frame.
TEST(CompletionSourceThreads, CompletedFromWorkersResumesOnTheMainThread) {
    constexpr int kThreads = 8, kPerThread = 500;
    HeadlessRunner runner(1, {}, 0.1f);
    std::vector<CompletionSource<int>> sources(kThreads * kPerThread);
    // Sized once and never resized, because the awaiters keep pointers to its elements. A value
    // still 0 means no resume, as results start at 1.
    std::vector<Seen> seen(sources.size());
    // Half are awaited before completion, half may be completed before they are awaited.
    for (size_t i = 0; i < sources.size(); i += 2) Spawn(AwaitOn(sources[i], &seen[i]));

    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int k = 0; k < kPerThread; ++k) {
                // Each thread has its own block of 500, so no source is completed twice: t = 2, k
                // = 3 gives index 1003 and result 1004.
                size_t i = static_cast<size_t>(t * kPerThread + k);
                sources[i].SetResult(static_cast<int>(i) + 1);
            }
        });
    go = true;
    for (size_t i = 1; i < sources.size(); i += 2) {
        Spawn(AwaitOn(sources[i], &seen[i]));
        // True for i = 1, 65, 129 and so on, so frames run between spawns while completions may
        // still be arriving.
        if (i % 64 == 1) runner.Step();
    }
    for (auto& w : workers) w.join();
    runner.StepFrames(2);

    const auto main = std::this_thread::get_id();
    for (size_t i = 0; i < seen.size(); ++i) {
        ASSERT_EQ(seen[i].value, static_cast<int>(i) + 1) << i;
        ASSERT_EQ(seen[i].thread, main);
    }
    // Odd sources are left out: one may be complete before its await, which then need not wait for
    // a frame.
    for (size_t i = 0; i < seen.size(); i += 2) ASSERT_TRUE(seen[i].inFrame) << i;
}

TEST(CompletionSourceThreads, WorkerExceptionIsRethrownToTheAwaiter) {
    HeadlessRunner runner(1, {}, 0.1f);
    CompletionSource<std::string> s;
    std::string caught;
    // The source and pointer are parameters, not captures, because the closure is gone after this
    // statement while the coroutine still runs.
    Spawn([](CompletionSource<std::string> s, std::string* out) -> Task<void> {
        try {
            co_await s.Wait();
        } catch (const std::runtime_error& e) {
            *out = e.what();
        }
    }(s, &caught));
    std::thread worker([s] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        s.SetException(std::make_exception_ptr(std::runtime_error("disk on fire")));
        s.SetResult("too late");  // ignored: already completed
    });
    // EXPECT lets a failure go on to the join; returning with a joinable thread would terminate
    // the process.
    EXPECT_TRUE(StepUntil(runner, [&] { return !caught.empty(); }));
    worker.join();
    EXPECT_EQ(caught, "disk on fire");
}

// A source completed from a thread after its engine is gone drops the completion quietly.
TEST(CompletionSourceThreads, CompletionAfterTheEngineIsGoneIsDropped) {
    std::optional<CompletionSource<int>> s;
    {
        HeadlessRunner runner(1, {}, 0.1f);
        s.emplace();
        Seen seen;
        Spawn(AwaitOn(*s, &seen));
        runner.Step();
    }
    // True means this call completed the source: engine teardown had not done so.
    std::thread worker([&] { EXPECT_TRUE(s->SetResult(1)); });
    worker.join();
}

}  // namespace
