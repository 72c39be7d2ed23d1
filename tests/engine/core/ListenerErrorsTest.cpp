/*
 * Checks that one throwing callback neither stops the callbacks beside it nor escapes to whoever
 * triggered them, and that its error is reported once. An engine with an error hook collects the
 * reports, while a table of cases feeds the same three numbered listeners through events, UI
 * clicks, the scheduler, tweens, routines and posted work. One parameterised test runs the table
 * and compares the order of the calls and the reports. Separate tests cover what the table can't
 * show: a repeating call keeping its rhythm, a tween with a throwing setter, and an event raised
 * with no engine.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/AsyncService.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/Delay.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiBuilder.h"

using namespace Kestrune::Engine;

namespace {

using Listener = std::function<void()>;

// A headless engine whose reported errors are kept, and three listeners of which the middle
// one throws.
struct Errors {
    // The third argument is the frame length, so 0.1 s of delay is one frame in the cases below.
    HeadlessRunner runner{1, {}, 0.1f};
    std::vector<std::string> reported;
    std::vector<int> ran;
    Errors() {
        // The hook captures this, so an Errors object has to stay where it was built; the tests
        // keep it as a local and pass it by reference.
        runner.GetEngine().OnUncaughtError = [this](const std::string& e) { reported.push_back(e); };
    }
    // The index is recorded before the throw, so the failing listener shows up in ran as well. A
    // full pass gives {0, 1, 2}, and a pass cut short by the error gives {0, 1}.
    Listener Make(int i) {
        return [this, i] {
            ran.push_back(i);
            if (i == 1) throw std::runtime_error("listener 1 failed");
        };
    }
};

// One kind of callback list: wires the three listeners into the engine, then drives it until
// each has had its turn.
struct ListenerKind {
    const char* name;
    std::function<void(Errors&)> run;
};

// The listener is taken by value so that the coroutine frame owns it; the temporary passed by the
// caller is gone by the time the delay ends.
Task<void> AfterDelay(Listener fn) {
    co_await Delay(0.1);
    fn();
}

// The source is a copy too, so the case below works only if copies of a CompletionSource share one
// completion.
Task<void> AfterCompletion(CompletionSource<> source, Listener fn) {
    co_await source.Wait();
    fn();
}

const ListenerKind kKinds[] = {
    {"event listeners",
     [](Errors& x) {
         Event<int> ev;
         std::vector<Subscription> subs;
         // The event passes an int that the shared listeners don't take, so a small wrapper drops
         // it.
         for (int i = 0; i < 3; ++i) subs.push_back(ev.Subscribe([fn = x.Make(i)](int) { fn(); }));
         ev.Raise(7);
     }},
    {"scene-loaded listeners",
     [](Errors& x) {
         Runtime& e = x.runner.GetEngine();
         e.RegisterScene("next", [] {});
         std::vector<Subscription> subs;
         for (int i = 0; i < 3; ++i)
             subs.push_back(e.OnSceneLoaded.Subscribe([fn = x.Make(i)](const std::string&) { fn(); }));
         // No frame is stepped here, so the listeners must have run by the time LoadScene returns.
         e.LoadScene("next");
     }},
    {"button clicks from a tap",
     [](Errors& x) {
         GameObject* canvas = UiBuilder::MakeCanvas("canvas");
         Button* b = UiBuilder::MakeButton(canvas, "b", "", {0, 0}, {300, 300}, Color::White());
         for (int i = 0; i < 3; ++i) b->onClick.AddListener(x.Make(i));
         // The canvas gets a frame of its own before the tap is injected; the next step is the one
         // that handles the tap.
         x.runner.Step();
         Input::Get().InjectTap({0, 0});
         x.runner.Step();
     }},
    {"delayed calls due in one frame",
     [](Errors& x) {
         // Equal delays make the three calls due together in the first 0.1 s frame. The further
         // frames would expose a call that ran twice.
         for (int i = 0; i < 3; ++i) x.runner.GetEngine().GetScheduler().Invoke(0.1f, x.Make(i));
         x.runner.StepFrames(3);
     }},
    {"tween completions in one frame",
     [](Errors& x) {
         auto* g = GameObject::Create("g");
         for (int i = 0; i < 3; ++i) {
             // The getter and setter are called after this loop iteration has ended, so they share
             // ownership of the value instead of referring to a local.
             auto value = std::make_shared<float>(0.0f);
             Tweens::To<float>(
                 g, [value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 0.1f)
                 .OnComplete(x.Make(i));
         }
         x.runner.StepFrames(3);
     }},
    {"tween updates in one frame",
     [](Errors& x) {
         for (int i = 0; i < 3; ++i) {
             auto value = std::make_shared<float>(0.0f);
             // One frame long: a single update each.
             Tweens::To<float>(
                 ObjectId{}, [value] { return *value; }, [value](float v) { *value = v; }, 1.0f, 0.1f)
                 .OnUpdate(x.Make(i));
         }
         x.runner.StepFrames(3);
     }},
    {"sequence callbacks at one time",
     [](Errors& x) {
         auto seq = Tweens::NewSequence();
         // Nothing is appended between the callbacks, so they share one point on the sequence's
         // timeline.
         for (int i = 0; i < 3; ++i) seq.AppendCallback(x.Make(i));
         x.runner.StepFrames(2);
     }},
    {"routines resumed by delays in one frame",
     [](Errors& x) {
         for (int i = 0; i < 3; ++i) Spawn(AfterDelay(x.Make(i)));
         x.runner.StepFrames(3);
     }},
    {"routines awaiting one completion",
     [](Errors& x) {
         CompletionSource<> done;
         for (int i = 0; i < 3; ++i) Spawn(AfterCompletion(done, x.Make(i)));
         // Gives the routines a frame to reach their wait, so that the completion wakes three
         // waiters at once.
         x.runner.Step();
         done.SetResult();
         x.runner.StepFrames(2);
     }},
    {"main-thread work",
     [](Errors& x) {
         for (int i = 0; i < 3; ++i) AsyncService::Get().Queue()->Post(x.Make(i));
         x.runner.StepFrames(2);
     }},
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the object's
// raw bytes. It has to stay in the same namespace as ListenerKind.
void PrintTo(const ListenerKind& kind, std::ostream* os) { *os << kind.name; }

class ListenerErrors : public ::testing::TestWithParam<ListenerKind> {};

TEST_P(ListenerErrors, OneThrowingListenerIsReportedOnceAndTheOthersStillRun) {
    Errors x;
    // An error that came out of the raise, the load or the frame step would fail here, before the
    // order is looked at.
    EXPECT_NO_THROW(GetParam().run(x));
    EXPECT_EQ(x.ran, (std::vector<int>{0, 1, 2}));
    // Stops the test when the count is wrong, since the next line indexes the first report.
    ASSERT_EQ(x.reported.size(), 1u);
    EXPECT_NE(x.reported[0].find("listener 1 failed"), std::string::npos) << x.reported[0];
}

// Test names may hold only letters, digits and underscores, so "main-thread work" becomes
// main_thread_work. Two kinds whose names differ only in punctuation would clash. The cast is
// needed because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Runtime, ListenerErrors, ::testing::ValuesIn(kKinds), [](const auto& info) {
    std::string n;
    for (char c : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n;
});

// The first run is due at 0.1 s and the rest 0.2 s apart, which with 0.1 s frames means frames 1,
// 3, 5 and 7. The throw comes in frame 3, after that frame has been recorded, so a call dropped
// for throwing would leave {1, 3}.
TEST(ListenerErrorsScheduler, ARepeatingCallThatThrowsOnceKeepsItsSchedule) {
    Errors x;
    auto& s = x.runner.GetEngine().GetScheduler();
    std::vector<uint64_t> runs, neighbour;
    auto call = s.InvokeRepeating(0.1f, 0.2f, [&] {
        runs.push_back(Time::FrameCount());
        if (runs.size() == 2) throw std::runtime_error("second run failed");
    });
    // Due in the same frames as the throwing call, this one shows that the error doesn't cost a
    // neighbour its turn.
    s.InvokeRepeating(0.1f, 0.2f, [&] { neighbour.push_back(Time::FrameCount()); });
    x.runner.StepFrames(7);
    EXPECT_EQ(runs, (std::vector<uint64_t>{1, 3, 5, 7}));
    EXPECT_EQ(neighbour, runs);
    EXPECT_TRUE(call.Pending());
    ASSERT_EQ(x.reported.size(), 1u);
    EXPECT_NE(x.reported[0].find("second run failed"), std::string::npos);
}

TEST(ListenerErrorsTweens, ATweenWhoseSetterThrowsStopsAloneAndIsReportedOnce) {
    Errors x;
    float moved = 0;
    int setterCalls = 0;
    auto broken = Tweens::To<float>(
        ObjectId{}, [] { return 0.0f; },
        [&](float) {
            ++setterCalls;
            throw std::runtime_error("setter failed");
        },
        1.0f, 1.0f);
    Tweens::To<float>(
        ObjectId{}, [&] { return moved; }, [&](float v) { moved = v; }, 1.0f, 0.5f)
        .SetEase(Ease::Linear);
    // Five frames make 0.5 s: the whole length of the healthy tween but only half of the broken
    // one. A broken tween left running would therefore have called its setter again, and
    // setterCalls would exceed 1.
    x.runner.StepFrames(5);
    EXPECT_FLOAT_EQ(moved, 1.0f);
    EXPECT_FALSE(broken.IsActive());
    EXPECT_EQ(setterCalls, 1);
    ASSERT_EQ(x.reported.size(), 1u);
    EXPECT_NE(x.reported[0].find("setter failed"), std::string::npos);
}

TEST(ListenerErrorsTweens, CompletingATweenWhoseSetterThrowsStillEndsIt) {
    Errors x;
    bool killed = false;
    auto broken = Tweens::To<float>(
                      ObjectId{}, [] { return 0.0f; },
                      [](float) { throw std::runtime_error("setter failed"); }, 1.0f, 1.0f)
                      .OnKill([&] { killed = true; });
    // No frame is stepped, so the setter's first throw happens inside Complete itself. The error
    // must go to the hook, and the tween must still finish its ending, including the OnKill
    // callback.
    EXPECT_NO_THROW(broken.Complete());
    EXPECT_FALSE(broken.IsActive());
    EXPECT_TRUE(killed);
    EXPECT_EQ(x.reported.size(), 1u);
}

// With no engine there is no error hook, so the message is expected on stderr. The throwing
// listener sits between two counting ones, and ran reaches 2 only if the raise carries on past it.
TEST(ListenerErrorsNoEngine, AnEventRaisedWithoutAnEngineStillReachesEveryListener) {
    Event<> ev;
    int ran = 0;
    auto a = ev.Subscribe([&] { ++ran; });
    auto b = ev.Subscribe([] { throw std::runtime_error("no engine here"); });
    auto c = ev.Subscribe([&] { ++ran; });
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(ev.Raise());
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ran, 2);
    EXPECT_NE(err.find("no engine here"), std::string::npos);
}

}  // namespace
