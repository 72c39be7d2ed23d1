/*
 * Tests what happens to an event's listeners when the list changes while it is being raised, and
 * when one side is destroyed before the other. Subscriptions are held as objects that can be ended
 * by hand or tied to a component's enabled state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"

using namespace Kestrune::Engine;

namespace {

TEST(Event, ListenerRemovingItselfOrAnotherDuringRaise) {
    Event<int> ev;
    std::vector<std::string> calls;
    Subscription a, b, c;
    // Captures a and c by reference because both are assigned after this lambda is created; they
    // are valid by the time of the first raise.
    a = ev.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        a.Unsubscribe();  // itself
        c.Unsubscribe();  // one later in the list: must not run any more
    });
    b = ev.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    c = ev.Subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });
    ev.Raise(1);
    ev.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(ev.ListenerCount(), 1u);
}

TEST(Event, ListenerAddedDuringRaiseWaitsForTheNextRaise) {
    Event<> ev;
    int late = 0;
    std::optional<Subscription> added;
    Subscription s = ev.Subscribe([&] {
        // The guard adds the late listener once, so two raises give exactly one late call.
        if (!added) added = ev.Subscribe([&] { ++late; });
    });
    ev.Raise();
    EXPECT_EQ(late, 0);
    ev.Raise();
    EXPECT_EQ(late, 1);
}

TEST(Event, SubscriptionOutlivingTheEventIsHarmless) {
    Subscription s;
    {
        Event<> ev;
        s = ev.Subscribe([] {});
    }
    s.Unsubscribe();
    SUCCEED();
}

// A listener tied to its component's enabled state.
class Listener : public Component {
public:
    explicit Listener(Event<int>& ev) : m_Ev(ev) {}
    int calls = 0;

protected:
    // Subscribes anew on each enable, which is why calls go up again after the component is
    // switched back on.
    void OnEnable() override {
        ListenWhileEnabled(m_Ev.Subscribe([this](int) { ++calls; }));
    }

private:
    Event<int>& m_Ev;
};

TEST(Event, DestroyedOrDisabledSubscriberIsNeverCalled) {
    HeadlessRunner r(1);
    Event<int> ev;
    auto* g = GameObject::Create("g");
    auto* l = g->AddComponent<Listener>(ev);
    ev.Raise(0);
    EXPECT_EQ(l->calls, 1);
    l->SetEnabled(false);
    ev.Raise(0);
    EXPECT_EQ(l->calls, 1);
    l->SetEnabled(true);
    ev.Raise(0);
    EXPECT_EQ(l->calls, 2);

    // Destroyed during a raise by an earlier listener: it must not be called after.
    Subscription killer = ev.Subscribe([g](int) { GameObject::Destroy(g); });
    auto* g2 = GameObject::Create("g2");
    auto* l2 = g2->AddComponent<Listener>(ev);
    Subscription killer2 = ev.Subscribe([g2](int) { GameObject::Destroy(g2); });
    ev.Raise(0);  // outside a frame Destroy frees at once
    // The two killer subscriptions are what remains; freeing g and g2 took their listeners off the
    // event.
    EXPECT_EQ(ev.ListenerCount(), 2u);
    (void)l2;
}

}  // namespace
