#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/common/Enums.h"

namespace Kestrune {

class Toast;

// Battle: a person who armed bombs and then moved so that none was laid (a piece without a bomb
// of its own, or an armed one that came home) is told so in a toast. The bomb is spent
// either way; the toast makes that visible.
class UnlaidBombNotice : public Engine::Component {
public:
    static constexpr const char* NotLaidText = "The bomb was not laid: only a piece showing a bomb lays it.";
    static constexpr const char* NoRoomText = "The bomb was not laid where this pawn stopped.";

    Engine::Ref<Toast> Message;

protected:
    void OnEnable() override;

private:
    void TurnOver();
    // The seat that armed this turn and has laid nothing yet, with the pieces showing bombs.
    std::optional<Enums::PlayerId> m_Armed;
    std::vector<int> m_ArmedPieces;
};

}  // namespace Kestrune
