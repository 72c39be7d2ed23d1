#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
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

namespace {

// What the test can read after the owner is gone (the owner's own memory may be freed).
struct Journal {
    int resumed = 0;
    int framesFreed = 0;
    std::vector<std::string> events;
};

// Counts frame destruction: a local of every routine frame.
struct FrameGuard {
    Journal* journal;
    ~FrameGuard() { ++journal->framesFreed; }
};

enum class Wait { Delay, NextFrame, WaitUntil, Source, Routine, NestedDelay };

// Its routine touches its own members after every await: with the owner freed, a wrong resume is
// a heap-use-after-free under the sanitizer build.
class Worker : public Component {
public:
    Journal* journal = nullptr;
    int counter = 0;
    bool ready = false;
    std::optional<CompletionSource<int>> source;
    Routine<int> inner;

    Task<void> Work(Wait wait) {
        FrameGuard guard{journal};
        switch (wait) {
            case Wait::Delay:
                co_await Delay(0.5);
                break;
            case Wait::NextFrame:
                for (int i = 0; i < 6; ++i) co_await NextFrame();
                break;
            case Wait::WaitUntil:
                co_await WaitUntil([this] { return ready; });  // reads this: must not be asked after the owner died
                break;
            case Wait::Source:
                counter += co_await source->Wait();
                break;
            case Wait::Routine:
                counter += co_await inner;
                break;
            case Wait::NestedDelay:
                co_await Nested();
                break;
        }
        ++counter;
        ++journal->resumed;
    }
    Task<void> Nested() {
        FrameGuard guard{journal};
        co_await Delay(0.5);
        ++counter;
    }
};

Task<int> Forever(CompletionSource<int> s) { co_return co_await s.Wait(); }

struct Removal {
    const char* name;
    std::function<void(GameObject* parent, Worker* w)> apply;
};

const Removal kRemovals[] = {
    {"ComponentDisabled", [](GameObject*, Worker* w) { w->SetEnabled(false); }},
    {"DisabledAndReenabledInOneFrame", [](GameObject*, Worker* w) { w->SetEnabled(false); w->SetEnabled(true); }},
    {"ObjectDeactivated", [](GameObject*, Worker* w) { w->GetGameObject().SetActive(false); }},
    {"ParentDeactivated", [](GameObject* p, Worker*) { p->SetActive(false); }},
    {"ComponentDestroyed", [](GameObject*, Worker* w) { GameObject::Destroy(w); }},
    {"ObjectDestroyed", [](GameObject*, Worker* w) { GameObject::Destroy(&w->GetGameObject()); }},
    {"ParentDestroyed", [](GameObject* p, Worker*) { GameObject::Destroy(p); }},
    {"StopRoutines", [](GameObject*, Worker* w) { StopRoutines(w); }},
};
const Wait kWaits[] = {Wait::Delay, Wait::NextFrame, Wait::WaitUntil, Wait::Source, Wait::Routine, Wait::NestedDelay};

// Every way an owner can go, mid-await of every kind of wait: the routine never resumes, its
// frames are freed once, and a routine awaiting it is told (TaskCancelled) instead of hanging.
TEST(RoutineCancel, OwnerGoneMidAwaitNeverResumesAndTellsItsAwaiter) {
    for (const Removal& removal : kRemovals) {
        for (Wait wait : kWaits) {
            SCOPED_TRACE(std::string(removal.name) + " / wait " + std::to_string(static_cast<int>(wait)));
            HeadlessRunner runner(1, {}, 0.1f);
            Journal journal;
            Testing::PhaseHooks& hooks = runner.GetEngine().Service<Testing::PhaseHooks>();
            CompletionSource<int> longOp;

            GameObject* parent = GameObject::Create("parent");
            auto* worker = GameObject::Create("worker", parent)->AddComponent<Worker>();
            worker->journal = &journal;
            worker->source.emplace();
            worker->inner = Spawn(Forever(longOp));
            Routine<void> work = StartRoutine(worker, worker->Work(wait));

            std::string awaiterSaw;
            long awaiterFrame = -1;
            auto awaiter = Spawn([](Routine<void> r, std::string* saw, long* frame) -> Task<void> {
                try {
                    co_await r;
                    *saw = "completed";
                } catch (const TaskCancelled&) {
                    *saw = "cancelled";
                }
                *frame = static_cast<long>(Time::FrameCount());
            }(work, &awaiterSaw, &awaiterFrame));

            runner.StepFrames(2);
            ASSERT_TRUE(work.IsRunning());
            EXPECT_EQ(journal.framesFreed, 0);
            hooks.At(3, FramePhase::Update, [&] { removal.apply(parent, worker); });
            // Everything the routine waits for becomes ready right after the removal.
            hooks.At(3, FramePhase::LateUpdate, [&] {
                if (Ref<Worker>(worker).IsAlive()) {
                    worker->ready = true;
                    worker->source->SetResult(1);
                }
                longOp.SetResult(1);
            });
            runner.StepFrames(10);

            EXPECT_EQ(journal.resumed, 0);
            EXPECT_EQ(work.Status(), RoutineStatus::Cancelled);
            EXPECT_EQ(journal.framesFreed, wait == Wait::NestedDelay ? 2 : 1);
            EXPECT_EQ(awaiterSaw, "cancelled");
            EXPECT_TRUE(awaiterFrame == 3 || awaiterFrame == 4) << awaiterFrame;
            EXPECT_TRUE(awaiter.Succeeded());
            EXPECT_EQ(runner.GetEngine().Service<AsyncService>().LiveRoutines(), 0u);
        }
    }
}

TEST(RoutineCancel, RoutinesOfAnEnabledOwnerRunToTheirEnd) {
    for (Wait wait : kWaits) {
        HeadlessRunner runner(1, {}, 0.1f);
        Journal journal;
        CompletionSource<int> longOp;
        auto* worker = GameObject::Create("worker")->AddComponent<Worker>();
        worker->journal = &journal;
        worker->source.emplace();
        worker->inner = Spawn(Forever(longOp));
        auto work = StartRoutine(worker, worker->Work(wait));
        runner.StepFrames(2);
        worker->ready = true;
        worker->source->SetResult(1);
        longOp.SetResult(1);
        runner.StepFrames(10);
        EXPECT_TRUE(work.Succeeded()) << static_cast<int>(wait);
        EXPECT_EQ(journal.resumed, 1);
    }
}

TEST(RoutineCancel, OwnerThatIsNotActiveAndEnabledCancelsBeforeTheFirstLine) {
    HeadlessRunner runner(1, {}, 0.1f);
    int ran = 0;
    auto body = [](int* ran) -> Task<void> {
        ++*ran;
        co_return;
    };
    auto* disabled = GameObject::Create("a")->AddComponent<Worker>();
    disabled->SetEnabled(false);
    GameObject* inactive = GameObject::Create("b");
    inactive->SetActive(false);
    auto* underInactive = GameObject::Create("c", inactive)->AddComponent<Worker>();

    EXPECT_TRUE(StartRoutine(disabled, body(&ran)).WasCancelled());
    EXPECT_TRUE(StartRoutine(underInactive, body(&ran)).WasCancelled());
    EXPECT_TRUE(StartRoutine(inactive, body(&ran)).WasCancelled());
    runner.StepFrames(2);
    EXPECT_EQ(ran, 0);
}

// A game object owner has no OnDisable to report it: the frame's owner check catches it going
// inactive (also via a parent) or being destroyed, before anything resumes.
TEST(RoutineCancel, GameObjectOwnerGoneNeverResumes) {
    const std::function<void(GameObject*, GameObject*)> removals[] = {
        [](GameObject*, GameObject* g) { g->SetActive(false); },
        [](GameObject* p, GameObject*) { p->SetActive(false); },
        [](GameObject*, GameObject* g) { g->SetActive(false); g->SetActive(true); GameObject::Destroy(g); },
        [](GameObject* p, GameObject*) { GameObject::Destroy(p); },
    };
    for (const auto& remove : removals) {
        HeadlessRunner runner(1, {}, 0.1f);
        Journal journal;
        GameObject* parent = GameObject::Create("p");
        GameObject* owner = GameObject::Create("g", parent);
        auto body = [](GameObject* g, Journal* j) -> Task<void> {
            FrameGuard guard{j};
            co_await Delay(0.3);
            g->SetName("resumed");  // a write into the owner: must never happen once it is gone
            ++j->resumed;
        };
        auto r = StartRoutine(owner, body(owner, &journal));
        runner.Step();
        remove(parent, owner);
        runner.StepFrames(5);
        EXPECT_TRUE(r.WasCancelled());
        EXPECT_EQ(journal.resumed, 0);
        EXPECT_EQ(journal.framesFreed, 1);
    }
    HeadlessRunner runner(1, {}, 0.1f);
    Journal journal;
    GameObject* owner = GameObject::Create("g");
    auto r = StartRoutine(owner, [](Journal* j) -> Task<void> {
        co_await Delay(0.3);
        ++j->resumed;
    }(&journal));
    runner.StepFrames(5);
    EXPECT_TRUE(r.Succeeded());
    EXPECT_EQ(journal.resumed, 1);
}

// A routine that disables its own owner keeps running to its next await, then stops there; the
// owner is still alive when its frame is freed.
TEST(RoutineCancel, DisablingTheOwnerFromInsideStopsAtTheNextAwait) {
    HeadlessRunner runner(1, {}, 0.1f);
    Journal journal;
    auto* worker = GameObject::Create("worker")->AddComponent<Worker>();
    worker->journal = &journal;
    auto body = [](Worker* w, Journal* j) -> Task<void> {
        FrameGuard guard{j};
        co_await NextFrame();
        w->SetEnabled(false);
        j->events.push_back("after disable");
        co_await NextFrame();
        j->events.push_back("resumed");
    };
    auto r = StartRoutine(worker, body(worker, &journal));
    runner.StepFrames(5);
    EXPECT_EQ(journal.events, std::vector<std::string>{"after disable"});
    EXPECT_EQ(journal.framesFreed, 1);
    EXPECT_TRUE(r.WasCancelled());
    worker->SetEnabled(true);  // a new enable period does not bring the old routine back
    runner.StepFrames(3);
    EXPECT_EQ(journal.events.size(), 1u);
}

// Cancellation travels up a chain of routines awaiting each other, and a caller may handle it.
TEST(RoutineCancel, CancellationReachesEveryAwaitingCaller) {
    HeadlessRunner runner(1, {}, 0.1f);
    CompletionSource<int> never;
    auto* a = GameObject::Create("a")->AddComponent<Worker>();
    auto* b = GameObject::Create("b")->AddComponent<Worker>();
    auto bottom = StartRoutine(a, Forever(never));
    auto middle = StartRoutine(b, [](Routine<int> r) -> Task<int> { co_return 1 + co_await r; }(bottom));
    std::string handled;
    auto top = Spawn([](Routine<int> r, std::string* out) -> Task<void> {
        try {
            co_await r;
        } catch (const TaskCancelled& e) {
            *out = e.what();
        }
    }(middle, &handled));
    runner.StepFrames(2);
    GameObject::Destroy(&a->GetGameObject());
    runner.StepFrames(2);
    EXPECT_TRUE(bottom.WasCancelled());
    EXPECT_TRUE(middle.WasCancelled());  // its owner is fine: the cancellation came from below
    EXPECT_TRUE(top.Succeeded());
    EXPECT_FALSE(handled.empty());
    EXPECT_TRUE(b->IsActiveAndEnabled());
}

TEST(RoutineCancel, CancelThroughTheHandleAndCompletionsArrivingLate) {
    HeadlessRunner runner(1, {}, 0.1f);
    Journal journal;
    CompletionSource<int> reply;
    auto r = Spawn([](CompletionSource<int> s, Journal* j) -> Task<void> {
        FrameGuard guard{j};
        co_await s.Wait();
        ++j->resumed;
    }(reply, &journal));
    runner.Step();
    r.Cancel();
    EXPECT_TRUE(r.WasCancelled());
    EXPECT_EQ(journal.framesFreed, 1);
    EXPECT_TRUE(reply.SetResult(3));  // the callback API answers after all: nobody is resumed
    EXPECT_FALSE(reply.SetResult(4));
    runner.StepFrames(2);
    EXPECT_EQ(journal.resumed, 0);
}

TEST(RoutineCancel, ADroppedCompletionSourceCancelsItsAwaiterInsteadOfHanging) {
    HeadlessRunner runner(1, {}, 0.1f);
    std::string saw;
    std::function<void(int)> callback;
    {
        CompletionSource<int> s;
        callback = [s](int v) { s.SetResult(v); };
        Spawn([](CompletionSource<int>::Awaiter w, std::string* out) -> Task<void> {
            try {
                co_await std::move(w);
                *out = "value";
            } catch (const TaskCancelled&) {
                *out = "cancelled";
            }
        }(s.Wait(), &saw));
    }
    runner.Step();
    EXPECT_EQ(saw, "");
    callback = nullptr;  // the callback API dropped its callback without calling it
    runner.Step();
    EXPECT_EQ(saw, "cancelled");
}

// Tearing a routine down runs the destructors of its frame's locals from inside the owner's
// OnDisable; one that subscribes on the owner again must neither corrupt nor leak its list.
TEST(RoutineCancel, FrameDestructorThatSubscribesOnTheDyingOwner) {
    HeadlessRunner runner(1, {}, 0.1f);
    auto calls = std::make_shared<int>(0);
    struct Resubscribe {
        Worker* owner;
        std::shared_ptr<int> calls;
        ~Resubscribe() {
            for (int i = 0; i < 8; ++i) owner->ListenWhileEnabled(Subscription([c = calls] { ++*c; }));
        }
    };
    auto* w = GameObject::Create("w")->AddComponent<Worker>();
    for (int i = 0; i < 3; ++i)
        StartRoutine(w, [](Worker* w, std::shared_ptr<int> calls) -> Task<void> {
            Resubscribe r{w, calls};
            co_await Delay(10);
        }(w, calls));
    runner.Step();
    w->SetEnabled(false);
    // The late subscriptions land in a fresh list and are dropped (so called) with the owner.
    EXPECT_EQ(*calls, 0);
    GameObject::Destroy(&w->GetGameObject());
    runner.Step();
    EXPECT_EQ(*calls, 24);
    EXPECT_EQ(calls.use_count(), 1);
}

TEST(RoutineCancel, SceneLoadAndEngineShutdownFreeEveryFrame) {
    Journal journal;
    {
        HeadlessRunner runner(1, {}, 0.1f);
        runner.GetEngine().RegisterScene("a", [&] {
            auto* w = GameObject::Create("worker")->AddComponent<Worker>();
            w->journal = &journal;
            StartRoutine(w, w->Work(Wait::Delay));
        });
        runner.GetEngine().RegisterScene("b", [] {});
        runner.LoadScene("a");
        runner.Step();
        runner.LoadScene("b");
        EXPECT_EQ(journal.framesFreed, 1);
        runner.LoadScene("a");
        CompletionSource<int> never;
        Spawn([](CompletionSource<int> s, Journal* j) -> Task<void> {
            FrameGuard guard{j};
            co_await s.Wait();
            ++j->resumed;
        }(never, &journal));
        runner.Step();
    }
    EXPECT_EQ(journal.framesFreed, 3);
    EXPECT_EQ(journal.resumed, 0);
}

}  // namespace
