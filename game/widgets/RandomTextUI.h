#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/widgets/TextArrayScriptable.h"

namespace Kestrune::UI {

// Shows one of its texts, picked at random, on the label of its object.
class RandomTextUI : public Engine::Component {
public:
    std::shared_ptr<const Scriptables::TextArrayScriptable> LoadingTexts;

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Ref<Engine::Text> m_Text;
};

}  // namespace Kestrune::UI
