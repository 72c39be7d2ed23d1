#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/common/DiceFaceCounts.h"

namespace Kestrune::Engine {
class Image;
class Text;
}  // namespace Kestrune::Engine

namespace Kestrune {

// Shows one record of rolls: how often the die itself showed each face, the sixes (the sixes
// the turn rule forced and the faces chosen after an advertisement counted apart), and whether
// the die's own draws look fair.
class DiceCountsView : public Engine::Component {
public:
    Engine::Ref<Engine::Image> Accent;  // a dot in the seat's colour
    Engine::Ref<Engine::Text> TitleText;
    Engine::Ref<Engine::Text> TotalText;
    std::array<Engine::Ref<Engine::Text>, 6> FaceTexts;
    Engine::Ref<Engine::Text> SixesText;
    Engine::Ref<Engine::Text> FairnessText;

    void SetTitle(const std::string& title);
    void SetAccent(Engine::Color color);
    void Show(const DiceFaceCounts& counts);
    const DiceFaceCounts& Shown() const { return m_Shown; }

    // "Sixes 14 · forced 2 · faces chosen 1"; "Sixes 0" with nothing apart. Every six counts.
    static std::string SixesLine(const DiceFaceCounts& counts);
    // "152 rolls", "1 roll".
    static std::string RollsLine(const DiceFaceCounts& counts);

private:
    DiceFaceCounts m_Shown;
    bool m_Drawn = false;
};

}  // namespace Kestrune
