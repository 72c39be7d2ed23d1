/*
 * Puts the chosen board into the match scene and gives the seats that play their colours and
 * pieces. Awake gathers the players and paths and swaps in the active board, which also moves the
 * piece holders. Start then prepares the paths, turns the board for the local player, creates the
 * pieces and raises the completion event, relying on what Awake stored. The local colour and the
 * player count come from GameManager, which is reset when this component is destroyed.
 */
#include "game/match/BoardSetup.h"

#include <algorithm>

#include "game/match/Board.h"
#include "game/match/GameManager.h"
#include "game/match/Piece.h"
#include "game/match/Player.h"
#include "game/match/PlayerPaths.h"
#include "game/services/Logger.h"

namespace Kestrune {

using Enums::PlayerColor;
using Enums::PlayerId;

std::string BoardSetup::GetPieceName(PlayerId seat, PlayerColor color, int index) {
    return "(Player " + std::string(Enums::ToString(seat)) + ") " + std::string(Enums::ToString(color)) + " Piece " +
           std::to_string(index + 1);
}

std::map<PlayerColor, PlayerColor> BoardSetup::GetColorBasedOnPlayer1Color(PlayerColor local) {
    std::map<PlayerColor, PlayerColor> map;
    // Shifts the colours round so that the local one lands on value 0. With local = 1, colours 0,
    // 1, 2, 3 become 3, 0, 1, 2. Adding 4 matters because % keeps the sign in C++: (0 - 1) % 4
    // would be -1.
    for (int c = 0; c < 4; ++c)
        map[static_cast<PlayerColor>(c)] = static_cast<PlayerColor>((c - static_cast<int>(local) + 4) % 4);
    return map;
}

float BoardSetup::GetBoardRotation(PlayerColor local) {
    static const std::map<PlayerColor, float> rotations{
        {PlayerColor::Blue, 0}, {PlayerColor::Red, 90}, {PlayerColor::Green, 180}, {PlayerColor::Yellow, 270}};
    auto it = rotations.find(local);
    return it != rotations.end() ? it->second : 0.0f;
}

void BoardSetup::Awake() {
    auto& engine = Engine::Runtime::Current();
    m_PlayerPaths = engine.FindObjectOfType<PlayerPaths>(true);
    m_Players = engine.FindObjectsOfType<Player>(true);
    SetBoard(ActiveBoardId);
}

void BoardSetup::SetBoard(const std::string& id) {
    auto it = std::find_if(Boards.begin(), Boards.end(), [&](const BoardPrefab& b) { return b.GetId() == id; });
    // An unknown id keeps the board already in the scene.
    if (it == Boards.end()) return;
    Logger::Log("Setting board to " + it->Name + " with id " + id);
    if (Board* current = CurrentBoard.Get()) Engine::GameObject::Destroy(&current->GetGameObject());
    Engine::GameObject* instance = Engine::Runtime::Current().Instantiate(it->Template, BoardTransform.Get());
    // Must be replaced before UpdatePieceHolders, which reads the places from CurrentBoard. If the
    // new instance has no Board this is null, and the holder slots all go to zero.
    CurrentBoard = instance ? instance->GetComponent<Board>() : nullptr;
    UpdatePieceHolders();
}

Engine::Vec3 BoardSetup::PositionOf(PlayerColor color) const {
    switch (color) {
        case PlayerColor::Blue: return BluePosition;
        case PlayerColor::Red: return RedPosition;
        case PlayerColor::Green: return GreenPosition;
        case PlayerColor::Yellow: return YellowPosition;
    }
    return {};
}

void BoardSetup::UpdatePieceHolders() {
    Board* board = CurrentBoard.Get();
    const auto map = GetColorBasedOnPlayer1Color(GameManager::GetPlayerColor());
    for (const PieceHolder& holder : PieceHolders) {
        // A holder keeps its own colour but moves to the place the map gives it, and slot i takes
        // entry i of that place's list. at() throws for a holder colour outside the four mapped
        // ones.
        const PlayerColor place = map.at(holder.PlayerColor);
        if (Engine::GameObject* parent = holder.HolderParent.Get()) parent->GetTransform().SetLocalPosition(PositionOf(place));
        for (size_t i = 0; i < holder.Holders.size(); ++i)
            if (Engine::GameObject* h = holder.Holders[i].Get())
                h->GetTransform().SetLocalPosition(board ? board->GetPosition(place, static_cast<int>(i)) : Engine::Vec3{});
    }
}

void BoardSetup::Start() {
    Board* board = CurrentBoard.Get();
    if (PlayerPaths* paths = m_PlayerPaths.Get()) {
        Engine::Transform* grid = board ? board->GetGridParent() : nullptr;
        // Has to come before SetupPieces, which asks the same object for each colour's path.
        paths->Init(grid ? &grid->GetGameObject() : nullptr);
    }
    if (Engine::GameObject* boardTransform = BoardTransform.Get())
        boardTransform->GetTransform().SetLocalEulerAngles({0, 0, GetBoardRotation(GameManager::GetPlayerColor())});
    SetupPieces();
    OnBoardSetupComplete.Raise(m_Players);
}

void BoardSetup::SetupPieces() {
    const PlayerColor local = GameManager::GetPlayerColor();
    PlayerColor colors[4];
    colors[0] = local;
    // Colours belong to seats, so a seat that does not play leaves its colour unused and the later
    // seats keep theirs.
    for (int i = 1; i < 4; ++i) colors[i] = Enums::NextColor(colors[i - 1]);
    const auto count = GameManager::GetPlayerCount();
    for (int seat = 0; seat < 4; ++seat) {
        const auto id = static_cast<PlayerId>(seat);
        if (GameManager::SeatPlays(id, count)) ConfigPiecesAndPlayer(id, colors[seat]);
    }
}

void BoardSetup::ConfigPiecesAndPlayer(PlayerId seat, PlayerColor color) {
    auto pit = std::find_if(m_Players.begin(), m_Players.end(), [&](Player* p) { return p->Id == seat; });
    if (pit == m_Players.end()) {
        Logger::LogError("the match scene has no seat " + std::string(Enums::ToString(seat)));
        return;
    }
    Player* player = *pit;
    // Set before the holders are looked up, so a seat without holders still gets its colour, only
    // no pieces.
    player->SetColor(color);

    auto hit = std::find_if(PieceHolders.begin(), PieceHolders.end(),
                            [&](const PieceHolder& h) { return h.PlayerColor == color; });
    if (hit == PieceHolders.end()) {
        Logger::LogError("the match scene has no holders for " + std::string(Enums::ToString(color)));
        return;
    }
    std::shared_ptr<const Scriptables::PieceSettingsScriptable> design;
    for (const auto& d : PieceDesigns)
        if (d && d->Id == ActivePieceId) {
            design = d;
            break;
        }
    // Stays in use when no design matches ActivePieceId or the design has no sprite for this
    // colour.
    PieceSprite sprite{color, nullptr};
    if (design)
        for (const PieceSprite& s : design->PieceSprites)
            if (s.Color == hit->PlayerColor) {
                sprite = s;
                break;
            }
    PlayerPaths* paths = m_PlayerPaths.Get();
    for (size_t i = 0; i < hit->Holders.size(); ++i) {
        Engine::GameObject* holder = hit->Holders[i].Get();
        if (!holder) continue;
        Engine::GameObject* copy = Engine::Runtime::Current().Instantiate(PieceTemplate, holder);
        Piece* piece = copy ? copy->GetComponent<Piece>() : nullptr;
        if (!piece) continue;
        copy->GetTransform().SetRotation(Engine::Quat::Identity());
        copy->SetName(GetPieceName(seat, color, static_cast<int>(i)));
        PieceConfiguration config;
        // Id is the slot number from 0, while the name counts from 1. An empty slot is skipped
        // without renumbering, so later pieces keep their ids.
        config.Id = static_cast<int>(i);
        config.Path = paths ? paths->GetPath(color) : std::make_shared<PlayerPath>();
        config.Color = color;
        config.Owner = player->Id;
        // Taken once at this moment, so the holders must already be in their places.
        config.HolderPosition = holder->GetTransform().Position();
        config.Sprite = sprite;
        if (design) {
            config.IconPosition = design->IconPosition;
            config.IconSize = design->IconSize;
        }
        // Done before AddPiece, so the player receives a piece that already has its path, colour
        // and owner.
        piece->Configure(config);
        player->AddPiece(piece);
    }
}

void BoardSetup::OnDestroy() { GameManager::Reset(); }

}  // namespace Kestrune
