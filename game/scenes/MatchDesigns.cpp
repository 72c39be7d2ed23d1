#include "game/scenes/MatchDesigns.h"

#include <algorithm>

#include "game/common/Constants.h"
#include "game/inventory/BoardManager.h"
#include "game/inventory/DiceManager.h"
#include "game/inventory/PieceManager.h"
#include "game/inventory/art/DieArt.h"
#include "game/inventory/art/PieceArt.h"
#include "game/common/PlayerPathsScriptable.h"
#include "game/persistence/SaveData.h"
#include "game/scenes/MatchArt.h"

namespace Kestrune {

using namespace Scriptables;
using Engine::Vec3;

Vec3 MatchDesigns::CellPosition(int n) { return Scriptables::BoardSettingsScriptable::CellCentre(n, CellSize); }

std::vector<int> MatchDesigns::StandardSafeCells() {
    std::vector<int> safe;
    for (int c = 0; c < 4; ++c) {
        const auto path = PlayerPathsScriptable::StandardPath(static_cast<Enums::PlayerColor>(c));
        safe.push_back(path[0]);
        safe.push_back(path[8]);
    }
    return safe;
}

namespace {

using Engine::Color;

// The built-in boards: a plain slate and a wooden tray.
Inventory::BoardLook BuiltInBoardLook(int design) {
    Inventory::BoardLook look;
    if (design == 1) {
        look.style = Inventory::BoardLook::Style::Wood;
        look.frameTop = look.frameBottom = look.frameRim = Color::Rgb(0x5a3b22);
        look.track = look.trackShade = Color::Rgb(0xf3e4c8);
        look.line = Color::Rgb(0xb99a70);
        look.yardInner = Color::Rgb(0xfff6e6);
        look.seats = {Color::Rgb(0x2f6fd6), Color::Rgb(0xc93a3a), Color::Rgb(0x2e9e57), Color::Rgb(0xe6a817)};
    } else {
        look.frameTop = look.frameBottom = look.frameRim = Color::Rgb(0x24304f);
        look.track = look.trackShade = look.yardInner = Color::White();
        look.line = Color::Rgb(0xc9cfdc);
        for (int c = 0; c < 4; ++c) look.seats[static_cast<size_t>(c)] = MatchArt::SeatColor(static_cast<Enums::PlayerColor>(c));
    }
    look.mark = Color::Rgb(0x9aa3b5);
    return look;
}

// The built-in pieces: a pawn and a flat token.
Inventory::PieceLook BuiltInPieceLook(int design) {
    Inventory::PieceLook look;
    look.style = design == 1 ? Inventory::PieceLook::Style::Flat : Inventory::PieceLook::Style::Pawn;
    look.spriteSize = design == 1 ? Engine::Vec2{60, 60} : Engine::Vec2{56, 74};
    look.shadow = Color(0, 0, 0, 0.3f);
    return look;
}

// One of a kind's two built-in designs: the first is the free default, the second costs `cost`.
template <typename Settings>
std::shared_ptr<Settings> BuiltIn(int design, const char* firstId, const char* secondId, int cost) {
    auto s = std::make_shared<Settings>();
    s->Id = design == 0 ? firstId : secondId;
    s->IsDefault = design == 0;
    s->Cost = design == 0 ? 0 : cost;
    return s;
}

std::shared_ptr<BoardSettingsScriptable> MakeBoard(int design) {
    auto b = BuiltIn<BoardSettingsScriptable>(design, Constants::BoardDesign0Id, Constants::BoardDesign1Id, 50);
    b->SafeCells = MatchDesigns::StandardSafeCells();
    // Bombs may lie on any ring cell that is not safe.
    for (int cell : PlayerPathsScriptable::Ring())
        if (std::find(b->SafeCells.begin(), b->SafeCells.end(), cell) == b->SafeCells.end())
            b->BombCells.push_back(cell);
    const float c = MatchDesigns::CellSize;
    // Yard places: the four spots of each 6 x 6 yard, two cells apart around its centre.
    auto yard = [c](float sx, float sy) {
        const float x = sx * 4.5f * c, y = sy * 4.5f * c;
        return std::vector<Vec3>{{x - c, y + c, 0}, {x + c, y + c, 0}, {x - c, y - c, 0}, {x + c, y - c, 0}};
    };
    b->BluePositions = yard(-1, -1);
    b->RedPositions = yard(-1, 1);
    b->GreenPositions = yard(1, 1);
    b->YellowPositions = yard(1, -1);
    b->BlueTagPosition = {-4.5f * c, -8 * c, 0};
    b->RedTagPosition = {-4.5f * c, 8 * c, 0};
    b->GreenTagPosition = {4.5f * c, 8 * c, 0};
    b->YellowTagPosition = {4.5f * c, -8 * c, 0};
    b->CellSize = c;
    b->FrameWidth = c * 0.3f;
    b->DrawWith(BuiltInBoardLook(design));
    return b;
}

std::shared_ptr<PieceSettingsScriptable> MakePiece(int design) {
    auto p = BuiltIn<PieceSettingsScriptable>(design, Constants::PieceDesign0Id, Constants::PieceDesign1Id, 30);
    // The rectangle is smaller than a cell so that four shrunk pieces fit its corners; the
    // picture stands up out of it.
    p->IconSize = {46, 46};
    p->IconPosition = design == 0 ? Vec3{0, 18, 0} : Vec3{0, 4, 0};
    const Inventory::PieceLook look = BuiltInPieceLook(design);
    for (int c = 0; c < 4; ++c) {
        auto color = static_cast<Enums::PlayerColor>(c);
        p->PieceSprites.push_back({color, Inventory::PieceArt::Piece(look, MatchArt::SeatColor(color))});
    }
    return p;
}

std::shared_ptr<DiceSettingsScriptable> MakeDice(int design) {
    auto d = BuiltIn<DiceSettingsScriptable>(design, Constants::DiceDesign0Id, Constants::DiceDesign1Id, 0);
    d->ForegroundColor = design == 0 ? Engine::Color::Rgb(0xffb020) : Engine::Color::Rgb(0x6fe3ff);
    for (int face = 1; face <= 6; ++face)
        d->DiceFaceLocationInfos.push_back({face, Kestrune::Inventory::DieArt::RotationShowing(face).ToEuler()});
    return d;
}

template <typename T>
std::string ActiveOr(std::string T::*field, const char* fallback) {
    using DataPersistence::SaveData;
    if (SaveData::HasState()) {
        const std::string& id = SaveData::State().*field;
        if (!id.empty()) return id;
    }
    return fallback;
}

}  // namespace

const MatchDesigns::BoardList& MatchDesigns::Boards() {
    // The designs of the assets folder; the built-in pair only when it gave none.
    if (const auto& loaded = Managers::BoardManager::Get(); !loaded.empty()) return loaded;
    static const BoardList list{MakeBoard(0), MakeBoard(1)};
    return list;
}

const MatchDesigns::PieceList& MatchDesigns::Pieces() {
    // The designs of the assets folder; the built-in pair only when it gave none.
    if (const auto& loaded = Managers::PieceManager::Get(); !loaded.empty()) return loaded;
    static const PieceList list{MakePiece(0), MakePiece(1)};
    return list;
}

const MatchDesigns::DiceList& MatchDesigns::Dices() {
    // The designs of the assets folder; the built-in pair only when it gave none.
    if (const auto& loaded = Managers::DiceManager::Get(); !loaded.empty()) return loaded;
    static const DiceList list{MakeDice(0), MakeDice(1)};
    return list;
}

std::string MatchDesigns::ActiveBoardId() {
    return ActiveOr(&DataPersistence::GameState::ActiveBoardId, Constants::DefaultBoardId);
}
std::string MatchDesigns::ActivePieceId() {
    return ActiveOr(&DataPersistence::GameState::ActivePieceId, Constants::DefaultPieceId);
}
std::string MatchDesigns::ActiveDiceId() {
    return ActiveOr(&DataPersistence::GameState::ActiveDiceId, Constants::DefaultDiceId);
}

}  // namespace Kestrune
