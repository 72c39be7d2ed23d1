#pragma once
#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace Kestrune::Engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children of a UI object in a row or a column, in sibling order:
// padding inside the parent's rectangle, `spacing` between children, the block aligned by
// childAlignment. With childControl* the group also sets the children's sizes (their preferred
// size, or shares of the free space with childForceExpand*). Runs every frame and on LayoutNow().
class LayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void LayoutNow();

protected:
    explicit LayoutGroup(bool vertical) : m_Vertical(vertical) {}
    void OnEnable() override { LayoutNow(); }
    void Update() override { LayoutNow(); }

private:
    bool m_Vertical;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace Kestrune::Engine
