/*
 * Keeps the last name given apart from the label that draws it, so the name can be read back
 * without a Text.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Kestrune::Engine {
class Text;
}

namespace Kestrune {

// Shows a seat's name.
class PlayerNameTag : public Engine::Component {
public:
    void SetName(const std::string& name);
    const std::string& GetShownName() const { return m_Shown; }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::Text> m_Text;
    std::string m_Shown;
};

}  // namespace Kestrune
