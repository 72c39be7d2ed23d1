/*
 * Checks the small decorative widgets: seasonal items, the frame-rate counter, loading hints,
 * background colours, the spinner and the bobbing dots. Most tests build their objects in a
 * Building scope, set the widget's fields before it closes, then advance virtual time and read the
 * text, colour or position that results. The date, the time scale and the chosen background are
 * shared by the whole process, so one test's setting can reach another unless it is put back.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <string>

#include "WidgetFixture.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTheme.h"
#include "platform/AssetFolder.h"
#include "game/widgets/AnimatedDot.h"
#include "game/widgets/FPSDisplay.h"
#include "game/widgets/ImageColorTransition.h"
#include "game/widgets/LoadingSpinnerUI.h"
#include "game/widgets/RandomTextUI.h"
#include "game/widgets/TextArrayScriptable.h"
#include "game/widgets/WidgetBuilder.h"

namespace Kestrune::Testing {
namespace {

using namespace std::chrono;
using Engine::Color;
using Engine::UiBuilder;

// ---- seasonal decoration

struct SeasonCase {
    const char* name;
    year_month_day day;
    bool withParent;
    bool decorationShown;  // else the parent (or the item's own object) is gone
};

class ChristmasItemTest : public WidgetFixture, public ::testing::WithParamInterface<SeasonCase> {};

// After the season the item removes its parent if it was given one, and otherwise only its own
// object. The parent node exists in every case, so its survival tells the two apart.
TEST_P(ChristmasItemTest, ShowsInNovemberAndDecemberOnly) {
    const SeasonCase& c = GetParam();
    UI::ChristmasItem::SetToday(c.day);
    // These references turn false once their object is destroyed, which lets the checks below ask
    // about objects that may be gone.
    Engine::Ref<Engine::GameObject> parent, holder, decoration;
    {
        Building scope(E());
        Engine::GameObject* canvas = UiBuilder::MakeCanvas("Canvas");
        parent = UiBuilder::MakeNode(canvas, "Season", {0, 0}, {100, 100});
        holder = UiBuilder::MakeNode(parent.Get(), "Holder", {0, 0}, {100, 100});
        decoration = UiBuilder::MakeNode(holder.Get(), "Hat", {0, 0}, {100, 100});
        // Starts hidden, so it can be visible later only if the item switched it on.
        decoration->SetActive(false);
        auto* item = holder->AddComponent<UI::ChristmasItem>();
        item->ChristmasItemObject = decoration.Get();
        if (c.withParent) item->ItemParent = parent.Get();
    }
    runner.Step();
    if (c.decorationShown) {
        ASSERT_TRUE(decoration) << c.name;
        EXPECT_TRUE(decoration->ActiveInHierarchy()) << c.name;
    } else {
        EXPECT_FALSE(holder) << c.name;
        // With a parent given, the expected value is false because the parent is gone; without one
        // it is true.
        EXPECT_EQ(static_cast<bool>(parent), !c.withParent) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Days, ChristmasItemTest,
    ::testing::Values(SeasonCase{"30 November", 2026y / November / 30, true, true},
                      SeasonCase{"1 November", 2026y / November / 1, true, true},
                      SeasonCase{"31 December", 2026y / December / 31, false, true},
                      SeasonCase{"1 January", 2027y / January / 1, true, false},
                      SeasonCase{"1 January without a parent", 2027y / January / 1, false, false},
                      SeasonCase{"31 October", 2026y / October / 31, true, false}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "30 November" becomes
        // "30_November". The cast is needed because isalnum is undefined for negative char values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// ---- frame-rate counter

TEST(FPSDisplayFormat, TwoDecimalsThenFPS) {
    const struct {
        // The values near a rounding edge matter most: 29.996 must carry over to "30.00", while
        // 59.944 stays at "59.94".
        float fps;
        const char* text;
    } cases[] = {{60, "60.00 FPS"}, {59.944f, "59.94 FPS"}, {29.996f, "30.00 FPS"}, {144.5f, "144.50 FPS"}, {0, "0.00 FPS"}};
    for (const auto& c : cases) EXPECT_EQ(Utility::FPSDisplay::Format(c.fps), c.text);
}

struct RateCase {
    float step;
    float timeScale;
    const char* shown;
};

class FPSDisplayTest : public WidgetFixture, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FPSDisplayTest, ShowsTheAverageOfEachInterval) {
    const RateCase& c = GetParam();
    Engine::Text* label = UiBuilder::MakeLabel(UiBuilder::MakeCanvas("Canvas"), "FPS", "", 40, {0, 0}, {400, 60});
    label->GetGameObject().AddComponent<Utility::FPSDisplay>();
    Engine::Time::SetTimeScale(c.timeScale);
    // 80 steps last about 1.33 seconds at 1/60 and 2.67 at 1/30, enough for an average to be
    // shown.
    for (int i = 0; i < 80; ++i) E().Step(c.step);
    EXPECT_EQ(label->text, c.shown);
    // The scale is global. The check above is an EXPECT, so this line is reached even when it
    // fails.
    Engine::Time::SetTimeScale(1);
}

INSTANTIATE_TEST_SUITE_P(Rates, FPSDisplayTest,
                         ::testing::Values(RateCase{1.0f / 60, 1, "60.00 FPS"}, RateCase{1.0f / 30, 1, "30.00 FPS"},
                                           // Slow motion does not read as a slow frame rate.
                                           RateCase{1.0f / 60, 0.5f, "60.00 FPS"}));

// ---- hints

TEST(TextArrayScriptableTest, ReadsItsJsonAndRefusesBadInput) {
    const struct {
        const char* json;
        bool ok;
        size_t count;
        // A part of the expected error message, used only when loading is refused. Entries are
        // counted from 0, so the 3 in ["a", 3] is "entry 1". An empty list is valid input.
        const char* why;
    } cases[] = {{R"({"Texts": ["a", "b"]})", true, 2, ""},
                 {R"({"Texts": []})", true, 0, ""},
                 {R"({"Texts": ["a", 3]})", false, 0, "entry 1"},
                 {R"({"Lines": ["a"]})", false, 0, "no \"Texts\""},
                 {R"(["a"])", false, 0, "no \"Texts\""},
                 {R"({"Texts": ["a")", false, 0, "not valid JSON"}};
    for (const auto& c : cases) {
        std::string error;
        auto t = Scriptables::TextArrayScriptable::FromJson(c.json, &error);
        ASSERT_EQ(t != nullptr, c.ok) << c.json;
        if (t) {
            EXPECT_EQ(t->Texts.size(), c.count) << c.json;
        } else {
            EXPECT_NE(error.find(c.why), std::string::npos) << c.json << " -> " << error;
        }
    }
    std::string error;
    EXPECT_EQ(Scriptables::TextArrayScriptable::Load("/nonexistent/hints.json", &error), nullptr);
    // The message must name the path, so that a missing asset can be found from the log.
    EXPECT_NE(error.find("/nonexistent/hints.json"), std::string::npos);
}

TEST_F(WidgetFixture, ShippedHintsLoadAndRandomTextPicksEveryOne) {
    std::string error;
    auto hints = Scriptables::TextArrayScriptable::Load(Platform::AssetFolder::Root() / "data" / "loading_texts.json", &error);
    ASSERT_NE(hints, nullptr) << error;
    ASSERT_GE(hints->Texts.size(), 3u);
    std::set<std::string> seen;
    // With n equally likely entries the chance of missing any is at most n * (1 - 1/n)^300, about
    // 4 in a million for 20 entries.
    for (int i = 0; i < 300; ++i) seen.insert(hints->GetRandomText());
    // The set drops duplicates, so this also requires the shipped hints to differ from one
    // another.
    EXPECT_EQ(seen.size(), hints->Texts.size()) << "uniform over every entry";

    Engine::Text* t = nullptr;
    {
        Building scope(E());
        t = UiBuilder::MakeLabel(UiBuilder::MakeCanvas("Canvas"), "Hint", "", 40, {0, 0}, {800, 100});
        t->GetGameObject().AddComponent<UI::RandomTextUI>()->LoadingTexts = hints;
    }
    runner.Step();
    EXPECT_EQ(std::count(hints->Texts.begin(), hints->Texts.end(), t->text), 1) << t->text;
}

// ---- colours

TEST_F(WidgetFixture, ColourPickIsSharedWithEveryLaterRandomSwitcher) {
    // The choice is held for all switchers together, not per object, and Clear means that none has
    // been made.
    EXPECT_EQ(UI::BackgroundColorSwitcher::CurrentBackground(), Color::Clear()) << "nothing chosen yet";
    Engine::Image* first = UiBuilder::MakeFill(UiBuilder::MakeCanvas("A"), "Back", nullptr, Color::White());
    auto* picker = first->GetGameObject().AddComponent<UI::BackgroundColorSwitcher>();
    picker->ImageRef = first;
    picker->Colors = UI::WidgetBuilder::BackgroundPalette();
    picker->FadeTransition = true;
    // Choosing and painting are separate steps: this one stores a colour from the palette, and
    // SetCurrentBackground below brings it to the image.
    picker->SelectBackground();
    Color chosen = UI::BackgroundColorSwitcher::CurrentBackground();
    EXPECT_EQ(std::count(picker->Colors.begin(), picker->Colors.end(), chosen), 1);
    picker->SetCurrentBackground();
    // At 0.25 seconds the fade must still be under way; at 0.55 in total it must have ended on the
    // exact colour.
    RunFor(0.25);
    EXPECT_NE(first->color, chosen) << "fading";
    RunFor(0.3);
    EXPECT_EQ(first->color, chosen);

    // A later screen's switcher with IsRandom shows the same colour at once.
    Engine::Image* later = nullptr;
    {
        Building scope(E());
        later = UiBuilder::MakeFill(UiBuilder::MakeCanvas("B"), "Back", nullptr, Color::White());
        auto* s = later->GetGameObject().AddComponent<UI::BackgroundColorSwitcher>();
        s->IsRandom = true;
        s->ImageRef = later;
    }
    // No frame runs between the end of the scope and this check, so the colour must be set as the
    // object comes to life, without a fade.
    EXPECT_EQ(later->color, chosen);
}

TEST_F(WidgetFixture, ImageColourTransitionFadesOnceFromStartToEnd) {
    Engine::Image* image = nullptr;
    {
        Building scope(E());
        image = UiBuilder::MakeImage(UiBuilder::MakeCanvas("Canvas"), "Swatch", nullptr, {0, 0}, {100, 100});
        auto* t = image->GetGameObject().AddComponent<Utility::ImageColorTransition>();
        t->StartColor = Color(1, 0, 0, 1);
        t->EndColor = Color(0, 0, 1, 1);
        t->Duration = 1;
        t->Ease = Engine::Ease::Linear;
    }
    // The start colour is in place before the first frame, so the image never shows its own
    // colour.
    EXPECT_EQ(image->color, Color(1, 0, 0, 1));
    runner.Step();
    RunFor(0.5);
    // Half of a 1-second linear fade from red to blue leaves both channels at 0.5; the tolerance
    // of 0.03 allows a timing error of 0.03 seconds.
    EXPECT_NEAR(image->color.r, 0.5f, 0.03f);
    EXPECT_NEAR(image->color.b, 0.5f, 0.03f);
    // 1.1 seconds in total is past the end, so a fade that repeated or ran back would no longer
    // show the exact end colour.
    RunFor(0.6);
    EXPECT_EQ(image->color, Color(0, 0, 1, 1));
}

// ---- busy indicators

TEST_F(WidgetFixture, SpinnerTurnsClockwiseOnceASecondAndRestartsCleanly) {
    Engine::GameObject* spinner =
        &UiBuilder::MakeImage(UiBuilder::MakeCanvas("Canvas"), "Spinner", nullptr, {0, 0}, {100, 100})->GetGameObject();
    spinner->AddComponent<UI::LoadingSpinnerUI>();
    auto z = [&] { return spinner->GetTransform().LocalEulerAngles().z; };
    // Degrees turned clockwise in a quarter of a second.
    auto quarter = [&] {
        float before = z();
        RunFor(0.25);
        // Clockwise turning lowers z, and the angle may wrap. From 10 to 280 gives 10 - 280 + 720
        // = 450, which is 90 after the remainder.
        return std::fmod(before - z() + 720.0f, 360.0f);
    };
    runner.Step();
    EXPECT_NEAR(quarter(), 90, 1);
    // Hiding the spinner must end its tween. If the old one survived, showing it again would add a
    // second and a quarter of a second would turn it 180 degrees.
    spinner->SetActive(false);
    EXPECT_FALSE(Engine::Tweens::IsTweening(spinner));
    spinner->SetActive(true);
    runner.Step();
    EXPECT_NEAR(quarter(), 90, 1) << "one turn at a time, not two";
}

TEST_F(WidgetFixture, DotsWaitTheirDelayThenBob) {
    Engine::GameObject* dot = nullptr;
    {
        Building scope(E());
        dot = &UiBuilder::MakeImage(UiBuilder::MakeCanvas("Canvas"), "Dot", nullptr, {40, 15}, {20, 20})->GetGameObject();
        auto* d = dot->AddComponent<UI::AnimatedDot>();
        d->Delay = 0.3f;
        d->Duration = 0.4f;
        d->YOffset = 30;
    }
    auto y = [&] { return dot->GetTransform().LocalPosition().y; };
    // The dot was built at height 15, but the widget starts its bobbing from 0; the horizontal
    // position is left alone.
    EXPECT_EQ(y(), 0);
    EXPECT_EQ(dot->GetTransform().LocalPosition().x, 40);
    // Just short of the 0.3-second delay, so the dot must not have moved yet.
    RunFor(0.28);
    EXPECT_EQ(y(), 0);
    // Now 0.70 seconds in total: the 0.3 delay plus 0.4 of rising puts the dot at its full offset
    // of 30. Another 0.4 brings it back to 0.
    RunFor(0.42);
    EXPECT_NEAR(y(), 30, 0.5);
    RunFor(0.4);
    EXPECT_NEAR(y(), 0, 0.5) << "and back down";
    dot->SetActive(false);
    EXPECT_FALSE(Engine::Tweens::IsTweening(dot));
}

}  // namespace
}  // namespace Kestrune::Testing
