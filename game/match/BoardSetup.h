#pragma once
#include "game/match/MatchState.h"
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/inventory/BoardSettingsScriptable.h"
#include "game/inventory/PieceSettingsScriptable.h"
#include "game/match/PieceHolder.h"

namespace Kestrune {

class Board;
class Piece;
class Player;
class PlayerPaths;

// A board design that the set-up can instantiate: its data and the template that builds it.
struct BoardPrefab {
    std::string Name;
    std::shared_ptr<const Scriptables::BoardSettingsScriptable> Settings;
    Engine::ObjectTemplate Template;
    std::string GetId() const { return Settings ? Settings->Id : std::string(); }
};

// Sets up a match from GameManager's settings: the active board design turned so that the local
// colour sits bottom left, the seats' colours, four pieces per playing seat in their yards.
class BoardSetup : public Engine::Component {
public:
    using PieceDesignList = std::vector<std::shared_ptr<const Scriptables::PieceSettingsScriptable>>;

    // Raised once when set-up is finished, with all four seats of the scene.
    static inline const MatchEvent<const std::vector<Player*>&> OnBoardSetupComplete{&MatchState::BoardSetupComplete};

    static constexpr const char* PIECE_NAME_TEMPLATE = "(Player {0}) {1} Piece {2}";

    Engine::Ref<Engine::GameObject> BoardTransform;
    Engine::ObjectTemplate PieceTemplate;
    Engine::Ref<Board> CurrentBoard;
    std::vector<PieceHolder> PieceHolders;
    std::vector<BoardPrefab> Boards;
    Engine::Vec3 BluePosition, RedPosition, GreenPosition, YellowPosition;
    // The active designs, as the design managers report them (set by the scene).
    std::string ActiveBoardId;
    PieceDesignList PieceDesigns;
    std::string ActivePieceId;

    // "(Player One) Blue Piece 1" for seat One, Blue, index 0.
    static std::string GetPieceName(Enums::PlayerId seat, Enums::PlayerColor color, int index);
    // Where each colour's pieces take their place on screen for local colour L: (C - L) mod 4.
    static std::map<Enums::PlayerColor, Enums::PlayerColor> GetColorBasedOnPlayer1Color(Enums::PlayerColor local);
    static float GetBoardRotation(Enums::PlayerColor local);

    void SetBoard(const std::string& id);
    const std::vector<Player*>& GetPlayers() const { return m_Players; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void UpdatePieceHolders();
    void SetupPieces();
    void ConfigPiecesAndPlayer(Enums::PlayerId seat, Enums::PlayerColor color);
    Engine::Vec3 PositionOf(Enums::PlayerColor color) const;

    Engine::Ref<PlayerPaths> m_PlayerPaths;
    std::vector<Player*> m_Players;
};

}  // namespace Kestrune
