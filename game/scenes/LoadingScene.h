#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/navigation/SceneLoader.h"
#include "game/widgets/BackgroundColorSwitcher.h"

namespace Kestrune {

// The transition screen: a new background colour, a die that pulses and spins, and after
// LoadDelay seconds the target scene its load named (Start when it named none).
class LoadingScene : public Engine::Component {
public:
    static constexpr float LoadDelay = 2.0f;
    static constexpr float PulseScale = 1.25f;
    static constexpr float PulseDuration = 0.25f;

    // Degrees per second about each axis.
    float RotateSpeed = 90;
    Engine::Ref<Engine::GameObject> DiceTransform;
    Engine::Ref<UI::BackgroundColorSwitcher> ColorSwitcher;

    // The target of the loaded Loading scene.
    static SceneLoader::Scene TargetScene();

    // Turns a transform the way the dice lists turn their models: by (s*dt, s*dt, s*dt) degrees
    // about its own axes.
    static void Rotate(Engine::Transform& t, float rotateSpeed, float deltaTime);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LoadTargetScene();

    SceneLoader::AfterLoading m_Next;
    Engine::Tween m_ScaleAnimation;
};

}  // namespace Kestrune
