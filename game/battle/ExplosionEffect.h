#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Kestrune {

// A bomb going off: the fireball swells and fades, a smoke ring widens, sparks fly out and a
// scorch mark lingers; then the object removes itself.
class ExplosionEffect : public Engine::Component {
public:
    static constexpr float FlashDuration = 0.45f;
    static constexpr float RingDuration = 0.7f;
    static constexpr float Lifetime = 1.2f;
    static constexpr float SparkDistance = 95.0f;

    Engine::Ref<Engine::GameObject> Flash;
    Engine::Ref<Engine::GameObject> Ring;
    Engine::Ref<Engine::GameObject> Scorch;
    std::vector<Engine::Ref<Engine::GameObject>> Sparks;

protected:
    void Start() override;
};

}  // namespace Kestrune
