#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Kestrune::Utility {

// A frame-rate counter for development builds: the average over each interval, as "59.94 FPS".
class FPSDisplay : public Engine::Component {
public:
    float UpdateInterval = 0.5f;

    static std::string Format(float fps);

protected:
    void Awake() override;
    void Update() override;

private:
    float m_FPSAccumulator = 0;
    int m_FPSFrames = 0;
    float m_FPSTimeLeft = 0;
    Engine::Ref<Engine::Text> m_Text;
};

}  // namespace Kestrune::Utility
