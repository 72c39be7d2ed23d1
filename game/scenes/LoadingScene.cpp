/*
 * Fills the wait between two scenes. Awake copies the load's argument into m_Next and picks the
 * backdrop, Start begins the pulse and schedules the load, Update spins the die, and
 * LoadTargetScene passes on the target with its arguments.
 */
#include "game/scenes/LoadingScene.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/inventory/RotateJob.h"

namespace Kestrune {

using namespace Engine;

void LoadingScene::Rotate(Transform& t, float rotateSpeed, float deltaTime) {
    Inventory::RotateJob{rotateSpeed, deltaTime}.Execute(t);
}

using AfterLoading = SceneLoader::AfterLoading;

// Without a runtime or a load argument, the answer is the target of a default AfterLoading.
SceneLoader::Scene LoadingScene::TargetScene() {
    const AfterLoading* next = Runtime::HasCurrent() ? Runtime::Current().SceneArgument<AfterLoading>() : nullptr;
    return next ? next->Target : AfterLoading{}.Target;
}

void LoadingScene::Awake() {
    if (const AfterLoading* next = Runtime::Current().SceneArgument<AfterLoading>()) m_Next = *next;
    if (UI::BackgroundColorSwitcher* s = ColorSwitcher.Get()) {
        s->SelectBackground();
        s->SetCurrentBackground();
    }
}

void LoadingScene::Start() {
    if (GameObject* die = DiceTransform.Get())
        m_ScaleAnimation = DOScale(die->GetTransform(), PulseScale, PulseDuration).SetLoops(-1, LoopType::Yoyo);
    Kestrune::Engine::Runtime::Current().GetScheduler().Invoke(LoadDelay, [this] { LoadTargetScene(); }, InstanceId());
}

// One die needs no worker thread: the turn is done here, within the frame, as the job would be.
void LoadingScene::Update() {
    // At a speed of 90 and a frame of 0.02 s, the die turns 1.8 degrees about each axis.
    if (GameObject* die = DiceTransform.Get()) Rotate(die->GetTransform(), RotateSpeed, Time::DeltaTime());
}

// The pulse is set to loop without end (-1), so it never finishes by itself and has to be stopped
// here.
void LoadingScene::OnDestroy() { m_ScaleAnimation.Kill(); }

// The arguments are moved out of m_Next, so they can be passed on only once.
void LoadingScene::LoadTargetScene() { SceneLoader::Load(m_Next.Target, std::move(m_Next.Arguments)); }

}  // namespace Kestrune
