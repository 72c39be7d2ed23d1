#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CallbackList.h"

namespace Kestrune::Tabs {

// One tab of a TabControls: its button and its content panel. `Index` is the tab's place on
// screen (it decides which way the contents slide), which may differ from its place in the list.
class AbstractTab : public Engine::Component {
public:
    int Index = 0;
    Engine::Ref<Engine::Button> TabButton;
    Engine::Ref<Engine::GameObject> TabContent;
    Engine::Color ButtonActiveColor = Engine::Color::White();
    Engine::Color ButtonInactiveColor = Engine::Color::White();

    // `direction` < 0: the content comes from (or goes to) the right; otherwise the left.
    virtual void Activate(bool transition, int direction) = 0;
    virtual void Deactivate(bool transition, int direction) = 0;

    // The button's click list (empty when the tab has no button).
    Engine::CallbackList<>* OnClick() const;
    int GetIndex() const { return Index; }
};

}  // namespace Kestrune::Tabs
