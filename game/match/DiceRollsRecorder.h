#pragma once
#include "engine/core/Component.h"

namespace Kestrune {

// Adds seat One's rolls of the match to the player's lifetime counts in the save record: once,
// when the match ends or, for a match that is left, when its scene goes. A match closed with its
// snapshot kept counts nothing yet (see StartController::AbandonMatch for one never resumed).
class DiceRollsRecorder : public Engine::Component {
public:
    bool IsRecorded() const { return m_Recorded; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Record();
    bool m_Recorded = false;
};

}  // namespace Kestrune
