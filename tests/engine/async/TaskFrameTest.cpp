/*
 * Checks in which frame a suspended coroutine comes back, how results and exceptions travel
 * through nested tasks, and that very long chains finish without using up the stack. The
 * table-driven part starts a case's body from a component's Start, awaits it through Land, which
 * notes when and where it resumed, and compares that with the expected frame. The other tests
 * spawn routines before the first frame, at time 0, and step the runner themselves. Game time
 * moves by 0.1 s per stepped frame at normal scale, so the landing frame of a delay can be worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/CompletionSource.h"
#include "engine/async/Delay.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/async/WaitUntil.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "tests/engine/async/AsyncTestSupport.h"

using namespace Kestrune::Engine;
using Kestrune::Engine::Testing::PhaseHooks;

namespace {

// State shared by a case's setup and its coroutine. The test fills in hooks and source before it
// calls setup, so both sides dereference them without a check.
struct Ctx {
    PhaseHooks* hooks = nullptr;
    bool flag = false;
    std::optional<CompletionSource<int>> source;
};

// What Land saw once the body had finished. The frame stays -1 if the body does not complete,
// which is also the expected value of such a case.
struct Landing {
    long frame = -1;
    bool inFrame = false;
    std::thread::id thread;
    int value = 0;
};

// Takes the body by value so that this coroutine's frame owns the task while it is suspended. The
// object behind out must still exist when the body finishes, because it is written after the
// await.
Task<void> Land(Task<int> body, Landing* out) {
    out->value = co_await std::move(body);
    out->frame = static_cast<long>(Time::FrameCount());
    out->inFrame = Runtime::Current().InFrame();
    out->thread = std::this_thread::get_id();
}

Task<int> Immediate(int v) { co_return v; }
Task<int> AfterNextFrame(int v) {
    co_await NextFrame();
    co_return v;
}
Task<int> AfterDelay(double s) {
    co_await Delay(s);
    co_return 7;
}

// Starts a routine in the Update phase of its first frame, like gameplay code does.
class Starter : public Component {
public:
    // Must be set before the first stepped frame: Start calls it without a check, and an empty
    // std::function throws.
    std::function<void()> onStart;
    void Start() override { onStart(); }
};

struct FrameCase {
    const char* name;
    // A plain function pointer, so the coroutine lambdas in the table cannot capture. What a body
    // needs after a suspension comes in as a parameter, which is copied into the coroutine frame.
    Task<int> (*body)(Ctx*);
    // Counted from a start in frame 1. Delay(0.25) is due at 0.1 + 0.25 = 0.35, which frame 3
    // (0.3) has not reached, so it lands in frame 4 (0.4).
    long expectedFrame;  // -1: not within the frames stepped
    // At 0.5 a frame adds 0.05 of scaled time: Delay(1.0) is due at 0.05 + 1.0 = 1.05, frame 21.
    // UnscaledDelay(1.0) is due at 0.1 + 1.0 = 1.1, frame 11.
    float timeScale = 1;
    // Schedules changes at a frame and phase. The phase matters: a source completed in Input of
    // frame 4 resumes its awaiter in frame 4, one completed in Update of frame 4 resumes it in
    // frame 5.
    void (*setup)(Ctx*) = nullptr;
};

// Every case starts in frame 1 (time 0.1 at 0.1 s per frame, scaled by the case's time scale).
const FrameCase kCases[] = {
    {"NextFrame", [](Ctx*) -> Task<int> { co_await NextFrame(); co_return 1; }, 2},
    {"TwoNextFrames", [](Ctx*) -> Task<int> { co_await NextFrame(); co_await NextFrame(); co_return 1; }, 3},
    {"DelayZeroIsNextFrame", [](Ctx*) -> Task<int> { co_await Delay(0); co_return 1; }, 2},
    {"DelayNegativeIsNextFrame", [](Ctx*) -> Task<int> { co_await Delay(-3); co_return 1; }, 2},
    {"DelayOnAFrameBoundary", [](Ctx*) -> Task<int> { co_await Delay(0.2); co_return 1; }, 3},
    {"DelayBetweenFrames", [](Ctx*) -> Task<int> { co_await Delay(0.25); co_return 1; }, 4},
    {"DelayFollowsTimeScale", [](Ctx*) -> Task<int> { co_await Delay(1.0); co_return 1; }, 21, 0.5f},
    {"UnscaledDelayIgnoresTimeScale", [](Ctx*) -> Task<int> { co_await UnscaledDelay(1.0); co_return 1; }, 11, 0.5f},
    {"DelayHeldByTimeScaleZero", [](Ctx*) -> Task<int> { co_await Delay(0.1); co_return 1; }, -1, 0.0f},
    {"WaitUntilAlreadyTrueDoesNotSuspend", [](Ctx*) -> Task<int> { co_await WaitUntil([] { return true; }); co_return 1; }, 1},
    {"WaitUntilFrameCount", [](Ctx*) -> Task<int> { co_await WaitUntil([] { return Time::FrameCount() >= 5; }); co_return 1; }, 5},
    {"WaitUntilFlagSetInUpdate",
     [](Ctx* c) -> Task<int> { co_await WaitUntil([c] { return c->flag; }); co_return 1; }, 6, 1,
     [](Ctx* c) { c->hooks->At(5, FramePhase::Update, [c] { c->flag = true; }); }},
    {"WaitWhile",
     [](Ctx* c) -> Task<int> { co_await WaitWhile([c] { return !c->flag; }); co_return 1; }, 4, 1,
     [](Ctx* c) { c->hooks->At(3, FramePhase::LateUpdate, [c] { c->flag = true; }); }},
    {"SourceCompletedBeforeAwait",
     [](Ctx* c) -> Task<int> { c->source->SetResult(5); co_return co_await c->source->Wait(); }, 1},
    {"SourceCompletedDuringInput", [](Ctx* c) -> Task<int> { co_return co_await c->source->Wait(); }, 4, 1,
     [](Ctx* c) { c->hooks->At(4, FramePhase::Input, [c] { c->source->SetResult(5); }); }},
    {"SourceCompletedDuringUpdate", [](Ctx* c) -> Task<int> { co_return co_await c->source->Wait(); }, 5, 1,
     [](Ctx* c) { c->hooks->At(4, FramePhase::Update, [c] { c->source->SetResult(5); }); }},
    {"SourceCompletedBetweenFrames", [](Ctx* c) -> Task<int> { co_return co_await c->source->Wait(); }, 7, 1,
     [](Ctx* c) { c->hooks->At(6, FramePhase::Render, [c] { c->source->SetResult(5); }); }},
    {"NestedTaskThatCompletesAtOnce", [](Ctx*) -> Task<int> { co_return co_await Immediate(3); }, 1},
    {"NestedTaskWithNextFrame", [](Ctx*) -> Task<int> { co_return co_await AfterNextFrame(3); }, 2},
    {"AwaitedRoutineEndsThatFrame",
     [](Ctx*) -> Task<int> { co_return co_await Spawn(AfterDelay(0.2)); }, 3},
};

class AwaitFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(AwaitFrames, ResumesOnTheMainThreadInTheExpectedFrame) {
    const FrameCase& fc = GetParam();
    HeadlessRunner runner(1, {}, 0.1f);
    Ctx ctx;
    ctx.hooks = &runner.GetEngine().Service<PhaseHooks>();
    ctx.source.emplace();
    if (fc.setup) fc.setup(&ctx);
    // Set before the first step so that frame 1 is scaled as well; the expected frames count on
    // that.
    Time::SetTimeScale(fc.timeScale);

    Landing landing;
    Routine<void> routine;
    auto* starter = GameObject::Create("starter")->AddComponent<Starter>();
    // Runs inside StepFrames below, while the locals captured by reference are still in scope.
    starter->onStart = [&] { routine = StartRoutine(starter, Land(fc.body(&ctx), &landing)); };
    // The latest landing in the table is frame 21, so 30 frames leave a margin in which a held
    // delay would show up if it ended after all.
    runner.StepFrames(30);

    EXPECT_EQ(landing.frame, fc.expectedFrame) << fc.name;
    if (fc.expectedFrame >= 0) {
        EXPECT_TRUE(landing.inFrame);
        EXPECT_EQ(landing.thread, std::this_thread::get_id());
        EXPECT_TRUE(routine.Succeeded());
    } else {
        // Still running, as opposed to failed: the frozen clock keeps the delay from falling due.
        EXPECT_TRUE(routine.IsRunning());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AwaitFrames, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- results and exceptions through nested tasks

Task<int> Leaf(int v) {
    co_await Delay(0.1);
    co_return v * 2;
}
// Awaits the leaves one after the other, so their 0.1 s delays add up to two frames. Middle(10)
// gives 10 * 2 + 11 * 2 = 42.
Task<int> Middle(int v) {
    int a = co_await Leaf(v);
    int b = co_await Leaf(v + 1);
    co_return a + b;
}
Task<std::optional<std::string>> MaybeName(bool present) {
    co_await NextFrame();
    if (!present) co_return std::nullopt;
    co_return std::string("ada");
}
Task<int> Throws(const char* what) {
    co_await NextFrame();
    throw std::runtime_error(what);
}

TEST(Task, NestedResultsArriveThroughTheChain) {
    HeadlessRunner runner(1, {}, 0.1f);
    auto sum = Spawn(Middle(10));
    auto some = Spawn(MaybeName(true));
    auto none = Spawn(MaybeName(false));
    EXPECT_TRUE(sum.IsRunning());
    EXPECT_EQ(sum.Result(), nullptr);
    runner.StepFrames(1);
    EXPECT_TRUE(sum.IsRunning());
    ASSERT_TRUE(some.Succeeded());
    // The first dereference goes through the result pointer, the second through the optional that
    // the task returned.
    EXPECT_EQ(**some.Result(), "ada");
    ASSERT_TRUE(none.Succeeded());
    EXPECT_FALSE(none.Result()->has_value());
    runner.StepFrames(1);
    ASSERT_TRUE(sum.Succeeded());
    EXPECT_EQ(*sum.Result(), 42);
    // The three handles are still in scope here, so holding a handle does not keep a finished
    // routine counted as live.
    EXPECT_EQ(runner.GetEngine().Service<AsyncService>().LiveRoutines(), 0u);
}

TEST(Task, ExceptionsReachTheAwaiterAndNeverTheFrameLoop) {
    HeadlessRunner runner(1, {}, 0.1f);
    std::vector<std::string> reported;
    runner.GetEngine().OnUncaughtError = [&](const std::string& e) { reported.push_back(e); };

    std::string caught;
    // The closure is a temporary that is gone before the coroutine resumes. The pointer is
    // therefore passed as a parameter instead of being captured.
    auto catcher = Spawn([](std::string* out) -> Task<void> {
        try {
            co_await Throws("inner failure");
        } catch (const std::runtime_error& e) {
            *out = e.what();
        }
    }(&caught));
    auto escaping = Spawn(Throws("nobody catches this"));
    // Fails just like the one above, but the awaiter below holds its handle and receives the
    // exception through it.
    auto failed = Spawn(Throws("awaited failure"));
    std::string viaHandle;
    auto awaiter = Spawn([](Routine<int> r, std::string* out) -> Task<void> {
        try {
            co_await r;
        } catch (const std::exception& e) {
            *out = e.what();
        }
    }(failed, &viaHandle));

    runner.StepFrames(2);
    EXPECT_EQ(caught, "inner failure");
    EXPECT_TRUE(catcher.Succeeded());
    EXPECT_EQ(escaping.Status(), RoutineStatus::Failed);
    EXPECT_EQ(viaHandle, "awaited failure");
    // Only the failure nobody awaited is reported, once.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("nobody catches this"), std::string::npos);
}

// ---- many completions at once

Task<int> Deep(int depth, CompletionSource<void> gate) {
    // The innermost level is the one that waits on the gate; the levels above it are suspended on
    // their child.
    if (depth == 0) {
        co_await gate.Wait();
        co_return 0;
    }
    // Adds one per level while the chain unwinds, so Deep(3) gives 3. If a finished child resumed
    // its parent by an ordinary nested call, 100000 levels would pile up on the stack.
    co_return 1 + co_await Deep(depth - 1, gate);
}

// Immediate completes without suspending, so the whole loop runs in one go and n awaits give the
// sum n.
Task<long> ManySynchronousAwaits(int n) {
    long sum = 0;
    for (int i = 0; i < n; ++i) sum += co_await Immediate(1);
    co_return sum;
}

TEST(Task, HundredThousandChainedCompletionsInOneFrameDoNotGrowTheStack) {
    constexpr int kDepth = 100000;
    HeadlessRunner runner(1, {}, 0.1f);
    CompletionSource<void> gate;
    auto deep = Spawn(Deep(kDepth, gate));
    auto loop = Spawn(ManySynchronousAwaits(kDepth));
    // No frame has been stepped yet: Spawn runs a routine at once up to its first real suspension,
    // and this one has none.
    ASSERT_TRUE(loop.Succeeded());
    EXPECT_EQ(*loop.Result(), kDepth);
    runner.StepFrames(3);
    EXPECT_TRUE(deep.IsRunning());
    gate.SetResult();
    runner.Step();
    ASSERT_TRUE(deep.Succeeded());
    EXPECT_EQ(*deep.Result(), kDepth);
}

TEST(Task, HundredThousandRoutinesResumeInTheSameFrame) {
    constexpr int kCount = 100000;
    HeadlessRunner runner(1, {}, 0.1f);
    CompletionSource<int> shared;
    // Sized up front and not resized later, so the element pointers handed to the routines stay
    // valid.
    std::vector<long> frames(kCount, -1);
    auto body = [](CompletionSource<int> s, long* out, int i) -> Task<void> {
        if (i % 2) {
            co_await s.Wait();
        } else {
            co_await Delay(0.3);
        }
        *out = static_cast<long>(Time::FrameCount());
    };
    // The returned handles are dropped, yet the routines run on. Half wait for the source and half
    // for 0.3 s, which from time 0 is due in frame 3.
    for (int i = 0; i < kCount; ++i) Spawn(body(shared, &frames[i], i));
    runner.StepFrames(2);
    // Completed after frame 2, so these waiters resume in frame 3 together with the delayed ones.
    shared.SetResult(1);
    runner.Step();
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(frames[i], 3) << i;
    EXPECT_EQ(runner.GetEngine().Service<AsyncService>().LiveRoutines(), 0u);
}

}  // namespace
