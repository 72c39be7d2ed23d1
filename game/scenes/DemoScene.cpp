/*
 * Builds the demo screen from plain UI parts, two endless tweens and one DemoTicker. Register only
 * hands Build to the engine under the scene's name. After Build returns, the tweens and the
 * ticker's routine do all further work.
 */
#include "game/scenes/DemoScene.h"

#include "engine/async/Delay.h"
#include "engine/async/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"

namespace Kestrune {

using Engine::Color;
using Engine::UiBuilder;
using Engine::UiTheme;
using Engine::Vec2;

void DemoScene::Register(Engine::Runtime& engine) { engine.RegisterScene(Name, [] { Build(); }); }

void DemoScene::Build() {
    Engine::GameObject* canvas = UiBuilder::MakeCanvas("Canvas");
    UiBuilder::MakeFill(canvas, "Background", UiTheme::Background(), Color::White());
    UiBuilder::MakeLabel(canvas, "Title", "Engine demo", 72, {0, 700}, {900, 100}, Color::White());

    // Four discs in the seat colours: plain objects in a row.
    const Color seats[] = {UiTheme::Blue, UiTheme::Red, UiTheme::Green, UiTheme::Yellow};
    // Centres fall at -330, -110, 110 and 330, so the 140-wide discs sit evenly about the middle
    // with gaps of 80.
    for (int i = 0; i < 4; ++i)
        UiBuilder::MakeImage(canvas, "Seat " + std::to_string(i + 1), UiTheme::Circle(),
                             {-330.0f + 220.0f * static_cast<float>(i), 350}, {140, 140}, seats[i]);

    // Starts at -300, the far end of the glide, so the yoyo swings evenly about the centre; there
    // and back takes 3 seconds.
    Engine::Image* runner =
        UiBuilder::MakeImage(canvas, "Runner", UiTheme::Circle(), {-RunnerTravel / 2, 0}, {120, 120}, UiTheme::Orange);
    Engine::DOAnchorPos(*runner->GetGameObject().GetRectTransform(), {RunnerTravel / 2, 0}, GlideSeconds)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(-1, Engine::LoopType::Yoyo);

    Engine::Image* pulse = UiBuilder::MakeImage(canvas, "Pulse", UiTheme::Circle(), {0, -300}, {160, 160}, UiTheme::Purple);
    Engine::DOScale(pulse->GetGameObject().GetTransform(), 1.3f, 0.6f).SetLoops(-1, Engine::LoopType::Yoyo);

    Engine::Text* label = UiBuilder::MakeLabel(canvas, "Ticks", "Routine: 0 s", 56, {0, -600}, {900, 90}, Color::White());
    label->GetGameObject().AddComponent<DemoTicker>()->label = label;
}

// Each enabling starts Count afresh, but m_Ticks is not reset, so the number goes on from where it
// stood.
void DemoTicker::OnEnable() { Engine::StartRoutine(this, Count()); }

Engine::Task<void> DemoTicker::Count() {
    for (;;) {
        // Waiting comes first, so "0 s" stays up for the first second.
        co_await Engine::Delay(1.0);
        ++m_Ticks;
        if (label) label->SetText("Routine: " + std::to_string(m_Ticks) + " s");
    }
}

}  // namespace Kestrune
