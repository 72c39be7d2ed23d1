/*
 * Declares a name tag that keeps the shown name as a string beside its text component.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/match/NameTagView.h"

namespace Kestrune::Engine {
class Text;
}

namespace Kestrune {

// Shows a seat's name.
class PlayerNameTag : public NameTagView {
public:
    void SetName(const std::string& name) override;
    // The reference points into this component and must not outlive it.
    const std::string& GetShownName() const override { return m_Shown; }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::Text> m_Text;
    std::string m_Shown;
};

}  // namespace Kestrune
