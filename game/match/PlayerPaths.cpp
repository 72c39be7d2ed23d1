/*
 * Resolves the cell numbers of each route to child objects of the board grid and keeps one shared
 * list of handles per colour. Until Init has run with path data and a grid, GetPath hands out a
 * fresh empty path.
 */
#include "game/match/PlayerPaths.h"

#include <string>

#include "game/services/Logger.h"

namespace Kestrune {

void PlayerPaths::Init(Engine::GameObject* gridParent) {
    m_GridParent = gridParent;
    if (!PathData || !gridParent) return;
    for (const auto& info : PathData->Data) PreparePaths(info);
}

void PlayerPaths::PreparePaths(const PlayerPathInfo& info) {
    auto path = std::make_shared<PlayerPath>();
    Engine::GameObject* grid = m_GridParent.Get();
    for (int32_t cell : info.Path) {
        Engine::GameObject* child = grid ? grid->FindChild(std::to_string(cell)) : nullptr;
        // Every board design must have all 225 cells; a hole is a data error of the design.
        if (!child) Logger::LogError("board has no cell " + std::to_string(cell));
        // A missing cell is pushed as an empty handle, so index n still means step n.
        path->push_back(child);
    }
    m_PlayerPaths[info.Color] = std::move(path);
}

std::shared_ptr<PlayerPath> PlayerPaths::GetPath(Enums::PlayerColor color) const {
    auto it = m_PlayerPaths.find(color);
    return it != m_PlayerPaths.end() ? it->second : std::make_shared<PlayerPath>();
}

}  // namespace Kestrune
