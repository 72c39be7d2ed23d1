#pragma once
#include <chrono>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Kestrune::UI {

// A seasonal decoration: shown in November and December (local time), removed otherwise.
class ChristmasItem : public Engine::Component {
public:
    // The decoration, shown in season.
    Engine::Ref<Engine::GameObject> ChristmasItemObject;
    // What goes away out of season (this component's own object when not set).
    Engine::Ref<Engine::GameObject> ItemParent;

    static bool InSeason(std::chrono::month month);
    // Today's local month; a fixed day when one is set (tests, screenshots of the season).
    static std::chrono::month LocalMonth();
    static void SetToday(std::optional<std::chrono::year_month_day> day);

protected:
    void Awake() override;
};

}  // namespace Kestrune::UI
