#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"

namespace Kestrune {

class Player;
class Popup;

// The face picker of the manual roll: the chosen face (1-6) becomes the next roll of the local
// seat's die, which rolls RollDelay after the popup closes.
class ManualRollHandler : public Engine::Component {
public:
    static constexpr float RollDelay = 0.5f;

    Engine::Ref<Player> PlayerRef;

    void Open();
    void SetRollIndex(int index);
    int GetRollIndex() const { return m_RollIndex; }
    // The confirm button.
    void Roll();

protected:
    void Awake() override;

private:
    Engine::Ref<Popup> m_Popup;
    int m_RollIndex = 6;
    Engine::CallHandle m_PendingRoll;
};

}  // namespace Kestrune
