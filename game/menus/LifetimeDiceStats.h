#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Kestrune {

class DiceCountsView;

// The profile's lifetime dice statistics: the player's rolls of every match kept in the save
// record, shown as the match's dice panel shows a seat. Read afresh whenever it is shown.
class LifetimeDiceStats : public Engine::Component {
public:
    Engine::Ref<DiceCountsView> View;

    void Refresh();

protected:
    void OnEnable() override;
};

}  // namespace Kestrune
