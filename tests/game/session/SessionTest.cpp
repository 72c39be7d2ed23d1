#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Runtime.h"
#include "game/audio/AudioManager.h"
#include "game/backend/ClientApiTransport.h"
#include "game/backend/GlobalEventsManager.h"
#include "game/flow/GameStartup.h"
#include "game/flow/ProcessReset.h"
#include "game/match/GameManager.h"
#include "game/widgets/ChristmasItem.h"
#include "game/widgets/LudoButton.h"
#include "game/session/Session.h"

namespace Kestrune {
namespace {

// Notes in a shared journal when it goes.
struct Noting {
    std::vector<std::string>* Journal = nullptr;
    std::string Name;
    std::function<void()> OnGoing;
    ~Noting() {
        if (Journal) Journal->push_back(Name);
        if (OnGoing) OnGoing();
    }
};
struct First : Noting {};
struct Second : Noting {};
struct MadeWhileClearing : Noting {};

TEST(Session, StateIsMadeOnFirstUseAndGoesLatestFirst) {
    std::vector<std::string> journal;
    {
        Session session;
        EXPECT_EQ(session.Find<First>(), nullptr);
        First& first = session.Get<First>();
        EXPECT_EQ(&session.Get<First>(), &first) << "one of each kind";
        first.Journal = &journal;
        first.Name = "first";
        Second& second = session.Get<Second>();
        second.Journal = &journal;
        second.Name = "second";
        // A state going may still reach the session; what it makes there goes too.
        second.OnGoing = [&session, &journal] {
            MadeWhileClearing& late = session.Get<MadeWhileClearing>();
            late.Journal = &journal;
            late.Name = "made while clearing";
        };
        session.Clear();
        EXPECT_EQ(journal, (std::vector<std::string>{"second", "made while clearing", "first"}));
        EXPECT_EQ(session.Find<First>(), nullptr);
        session.Get<First>();  // usable again after the reset
    }
    EXPECT_EQ(journal.size(), 3u) << "the new state had no journal";
}

// Which session a subsystem reaches: the one lent to the current engine, else the innermost live
// one, else one made for hosts that make none.
TEST(Session, CurrentIsTheEnginesThenTheInnermostThenOneMadeOnDemand) {
    Session& fallback = Session::Current();
    {
        Session outer;
        EXPECT_EQ(&Session::Current(), &outer);
        {
            Session inner;
            EXPECT_EQ(&Session::Current(), &inner);
            Engine::HeadlessRunner runner;
            outer.Attach(runner.GetEngine());
            EXPECT_EQ(&Session::Current(), &outer) << "the engine's own comes first";
        }
        EXPECT_EQ(&Session::Current(), &outer);
        {
            Engine::HeadlessRunner runner;
            {
                Session lent;
                lent.Attach(runner.GetEngine());
                EXPECT_EQ(&Session::Current(), &lent);
            }
            EXPECT_EQ(&Session::Current(), &outer) << "a session that went is withdrawn from its engine";
        }
    }
    EXPECT_EQ(&Session::Current(), &fallback);
}

// Each subsystem's state lives in the session: engines come and go under it, a second session
// has its own, and the reset brings back what a new process has.
TEST(Session, SubsystemStateOutlivesEnginesAndGoesWithTheReset) {
    using namespace std::chrono;
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<bool()> changed;
    };
    const std::vector<Case> cases = {
        {"the menu's match settings", [] { GameManager::SetGameMode(Enums::GameMode::Battle); },
         [] { return GameManager::Chosen().Mode == Enums::GameMode::Battle; }},
        {"the backend client's sign-in", [] { PlayFab::ClientApiTransport::SetCredentials("id", "ticket"); },
         [] { return PlayFab::ClientApiTransport::IsClientLoggedIn(); }},
        {"the backend client's address",
         [] { PlayFab::ClientApiTransport::Configure("http://127.0.0.1:9/", "T"); },
         [] { return PlayFab::ClientApiTransport::BaseUrl() == "http://127.0.0.1:9"; }},
        {"the day the screens take for today", [] { UI::ChristmasItem::SetToday(2026y / December / 24); },
         [] { return UI::ChristmasItem::LocalMonth() == December; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session session;
        {
            Engine::HeadlessRunner runner;
            PrepareEngine(runner.GetEngine());
            c.change();
        }
        {
            Engine::HeadlessRunner runner;
            PrepareEngine(runner.GetEngine());
            EXPECT_TRUE(c.changed()) << "kept across engines";
        }
        {
            Session other;
            EXPECT_FALSE(c.changed()) << "another session has its own";
        }
        ResetProcessState();
        EXPECT_FALSE(c.changed()) << "gone with the reset";
    }
}

// The static names of the cross-subsystem events reach the current session's: a listener hears
// its own session only, and goes with that session's reset.
TEST(Session, EventsAreHeardInTheirOwnSessionOnly) {
    struct Case {
        const char* name;
        std::function<Engine::Subscription(int&)> listen;
        std::function<void()> raise;
    };
    const std::vector<Case> cases = {
        {"a sign-in change", [](int& n) { return Shop::GlobalEventsManager::OnLoginStateChanged().Subscribe([&n] { ++n; }); },
         [] { Shop::GlobalEventsManager::InvokeLoginStateChanged(); }},
        {"a button press", [](int& n) { return LudoButton::OnButtonClick.Subscribe([&n](Engine::Vec3) { ++n; }); },
         [] { LudoButton::OnButtonClick.Raise({}); }},
        {"the sounds switch", [](int& n) { return Audio::AudioManager::OnSoundsStateChange.Subscribe([&n](bool) { ++n; }); },
         [] { Audio::AudioManager::OnSoundsStateChange.Raise(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session session;
        int heard = 0;
        Engine::Subscription listening = c.listen(heard);
        c.raise();
        {
            Session other;
            c.raise();
        }
        EXPECT_EQ(heard, 1);
        session.Clear();
        c.raise();
        EXPECT_EQ(heard, 1) << "the listener went with the reset";
        listening.Unsubscribe();  // its event is gone: nothing to do
    }
}

}  // namespace
}  // namespace Kestrune
