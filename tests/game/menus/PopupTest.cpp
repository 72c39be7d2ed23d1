/*
 * Follows a popup from closed through opening, open and closing, and checks which taps it takes on
 * the way. The fixture builds one closed popup and plays a frame; tests then call Open and Close,
 * advance time and read the flags, the content's scale, the backdrop's alpha and the canvas.
 * IsOpen turns true when the opening ends and stays so until the closing ends. Calls that come
 * during either animation are ignored.
 */
#include <functional>
#include <vector>

#include "WidgetFixture.h"
#include "engine/tween/Tweens.h"
#include "game/widgets/Popup.h"
#include "game/widgets/WidgetBuilder.h"

namespace Kestrune::Testing {
namespace {

class PopupTest : public WidgetFixture {
protected:
    PopupTest() {
        popup = UI::WidgetBuilder::MakePopup("Popup", "Title", {800, 600});
        runner.Step();
    }
    // Dereferenced without a check, so it may be used only while the popup's content exists.
    Engine::GameObject& Content() { return *popup->Content.Get(); }
    float ContentScale() { return Content().GetTransform().LocalScale().x; }
    bool CanvasOn() { return popup->GetComponent<Engine::Canvas>()->Enabled(); }

    Popup* popup = nullptr;
};

TEST_F(PopupTest, OpensAndClosesWithItsBackdropAndCanvas) {
    EXPECT_FALSE(CanvasOn());
    EXPECT_FALSE(Content().ActiveSelf());

    popup->Open();
    // No frame has run since Open, so the call itself must switch the canvas and content on and
    // put scale and alpha at 0. Otherwise the popup could flash at full size.
    EXPECT_TRUE(CanvasOn());
    EXPECT_TRUE(popup->IsOpening());
    EXPECT_TRUE(Content().ActiveSelf());
    EXPECT_EQ(ContentScale(), 0);
    EXPECT_EQ(popup->Backdrop->alpha, 0);
    RunFor(Popup::AnimationDuration + 0.02);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_FALSE(popup->IsOpening());
    EXPECT_NEAR(ContentScale(), 1, 1e-4);
    EXPECT_NEAR(popup->Backdrop->alpha, 1, 1e-4);

    popup->Close();
    EXPECT_TRUE(popup->IsClosing());
    RunFor(0.25);
    EXPECT_TRUE(popup->IsOpen()) << "open until the closing ends";
    // The closing has now had 0.25 + 0.27 = 0.52 s, just past its 0.5 s.
    RunFor(0.27);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_FALSE(popup->IsClosing());
    EXPECT_FALSE(Content().ActiveSelf());
    EXPECT_FALSE(popup->Backdrop->GetGameObject().ActiveSelf());
    EXPECT_FALSE(CanvasOn());
}

// Calls at given times after the first Open; the popup must end as an uninterrupted open (or
// open-then-close) would.
struct CallCase {
    const char* name;
    // Must be in rising order of time, because the test goes through the list once with a single
    // index.
    std::vector<std::pair<double, std::function<void(Popup&)>>> calls;  // (seconds after the first Open, call)
    double openAt;     // when it should count as open (< 0: never during the run)
    bool openAtEnd;
    double runFor;
};

class PopupCalls : public PopupTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(PopupCalls, IgnoredCallsChangeNothing) {
    const CallCase& c = GetParam();
    double start = Now();
    popup->Open();
    size_t next = 0;
    double openedAt = -1;
    // Before each step, all calls that have come due are made, so a call lands on the first frame
    // at or after its time. Times are counted from the first Open.
    while (Now() - start < c.runFor) {
        while (next < c.calls.size() && Now() - start >= c.calls[next].first) c.calls[next++].second(*popup);
        runner.Step();
        // Only the first opening is kept; a later one would not overwrite it.
        if (openedAt < 0 && popup->IsOpen()) openedAt = Now() - start;
    }
    if (c.openAt >= 0) {
        // The tolerance is far below the delay a restart would cause: an Open at 0.25 s that began
        // afresh would end at 0.75 s, not 0.5 s.
        EXPECT_NEAR(openedAt, c.openAt, 0.02) << c.name;
    }
    EXPECT_EQ(popup->IsOpen(), c.openAtEnd) << c.name;
    EXPECT_EQ(Content().ActiveSelf(), c.openAtEnd) << c.name;
    EXPECT_FALSE(popup->IsOpening() || popup->IsClosing()) << c.name;
    if (c.openAtEnd) {
        EXPECT_NEAR(ContentScale(), 1, 1e-4) << c.name;
    }
}

const auto Open = [](Popup& p) { p.Open(); };
const auto Close = [](Popup& p) { p.Close(); };

// Each run lasts long enough for a wrongly accepted call to show. In "open while closing", the
// Close at 0.6 s ends at 1.1 s; an Open taken at 0.8 s would be complete by 1.3 s and leave the
// popup open at 1.4 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopupCalls,
    ::testing::Values(
        // A second opening would restart the scale from 0 and end 0.25 s later.
        CallCase{"open twice plays one opening", {{0.25, Open}}, 0.5, true, 1.0},
        CallCase{"open again when open", {{0.7, Open}}, 0.5, true, 1.2},
        CallCase{"close while opening is ignored", {{0.2, Close}}, 0.5, true, 1.2},
        CallCase{"open while closing is ignored", {{0.6, Close}, {0.8, Open}}, 0.5, false, 1.4},
        CallCase{"close twice closes once", {{0.6, Close}, {0.8, Close}}, 0.5, false, 1.4}),
    [](const auto& info) {
        // Spaces are not allowed in test names, so "close twice closes once" becomes
        // close_twice_closes_once.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(PopupTest, OpenAfterACompleteCloseOpensAgain) {
    popup->Open();
    // Each wait is longer than the 0.5 s animation, so the next call meets a settled popup and is
    // not ignored.
    RunFor(0.6);
    popup->Close();
    RunFor(0.6);
    popup->Open();
    EXPECT_TRUE(popup->IsOpening());
    RunFor(0.6);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_TRUE(CanvasOn());
}

TEST_F(PopupTest, BackdropTakesTheTapsOfWhatIsBelow) {
    int clicks = 0;
    Engine::GameObject* screen = Engine::UiBuilder::MakeCanvas("Screen", 0);
    Engine::UiBuilder::MakeButton(screen, "Under", "", {0, -800}, {400, 200}, Engine::Color::White())
        ->onClick.AddListener([&] { ++clicks; });
    runner.Step();
    // 800 below the middle is outside the 600 high panel, so once the popup is open only the
    // backdrop can stop this tap.
    Tap({0, -800});
    EXPECT_EQ(clicks, 1);
    popup->Open();
    RunFor(0.6);
    Tap({0, -800});
    EXPECT_EQ(clicks, 1);
}

// From the moment it starts to close, a popup takes only the taps on its own buttons: the rest
// reach the screen behind it at once. Its opener, though, finds it open until it has gone, and
// once open again it blocks as before.
TEST_F(PopupTest, AClosingPopupLetsTapsThroughButItsOwnButtonsAndItsOpener) {
    int under = 0, own = 0, opener = 0;
    Engine::GameObject* screen = Engine::UiBuilder::MakeCanvas("Screen", 0);
    // As large as the screen, so a tap that passes through the popup is counted wherever it lands.
    Engine::UiBuilder::MakeButton(screen, "Under", "", {0, 0}, {1080, 1920}, Engine::Color::White())
        ->onClick.AddListener([&] { ++under; });
    Engine::UiBuilder::MakeButton(screen, "Opener", "", {0, 800}, {300, 150}, Engine::Color::White())
        ->onClick.AddListener([&] {
            ++opener;
            popup->Open();
        });
    Engine::UiBuilder::MakeButton(popup->Content->FindChild("Body"), "Own", "", {0, -150}, {300, 120},
                                  Engine::Color::White())
        ->onClick.AddListener([&] { ++own; });
    runner.Step();
    struct Case {
        const char* name;
        Engine::Vec2 at;
        // The counts expected from one tap during the closing; with the popup open, under must
        // stay 0 in all three cases.
        int under, own;
    } cases[] = {{"the backdrop", {0, -800}, 1, 0}, {"the panel's surface", {0, 150}, 1, 0}, {"its own button", {0, -200}, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popup->Open();
        RunFor(0.6);
        under = own = 0;
        Tap(c.at);
        EXPECT_EQ(under, 0) << "an open popup covers the screen";
        popup->Close();
        runner.Step();
        // In the third case the tap on the open popup has already pressed the own button, so its
        // count starts again. The other counter was just found to be 0.
        own = 0;
        Tap(c.at);
        EXPECT_EQ(under, c.under);
        EXPECT_EQ(own, c.own);
        // The tap does reach the opener and calls Open, but a closing popup ignores the call and
        // goes on closing.
        Tap({0, 800});
        EXPECT_TRUE(popup->IsClosing()) << "the opener's tap does not reopen a closing popup";
        RunFor(0.6);
        EXPECT_FALSE(popup->IsOpen());
    }
    // Never reset in the loop: one tap for each of the three cases.
    EXPECT_EQ(opener, 3);
}

TEST_F(PopupTest, DestroyedWhileOpeningStopsItsTweens) {
    popup->Open();
    RunFor(0.1);
    Engine::GameObject::Destroy(&popup->GetGameObject());
    // Runs past the time the opening would have ended, so a tween still working on the destroyed
    // popup would have had every chance to do harm.
    RunFor(0.6);
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0u);
}

}  // namespace
}  // namespace Kestrune::Testing
