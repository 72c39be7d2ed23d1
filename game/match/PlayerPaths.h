#pragma once
#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "game/match/PlayerPath.h"
#include "game/common/PlayerPathsScriptable.h"

namespace Kestrune {

// Turns the path data into lists of cell objects of the instantiated board, one per colour.
class PlayerPaths : public Engine::Component {
public:
    std::shared_ptr<const Scriptables::PlayerPathsScriptable> PathData;

    void Init(Engine::GameObject* gridParent);
    // The stored path of the colour; an empty one (not stored) when there is none. Pieces keep
    // the returned pointer, shared by the colour's four pieces.
    std::shared_ptr<PlayerPath> GetPath(Enums::PlayerColor color) const;

private:
    void PreparePaths(const PlayerPathInfo& info);

    Engine::Ref<Engine::GameObject> m_GridParent;
    std::map<Enums::PlayerColor, std::shared_ptr<PlayerPath>> m_PlayerPaths;
};

}  // namespace Kestrune
