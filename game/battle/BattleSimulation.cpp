/*
 * Turns the bomb events of a running match into JSON trace lines and running counts. The
 * constructor subscribes to three static events, and each handler raises its counter before it
 * hands a line to the writer. PrepareMatch sets the stored stock beforehand, Attach creates the
 * object that presses the buttons, and GetCounts merges that object's tallies with the ones kept
 * here.
 */
#include "game/battle/BattleSimulation.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/battle/Bomb.h"
#include "game/battle/BombArming.h"
#include "game/battle/BombsButton.h"
#include "game/battle/BombsInventory.h"
#include "game/battle/PieceBomb.h"
#include "game/battle/SimulatedBombPresses.h"
#include "game/match/Piece.h"
#include "game/match/Player.h"
#include "game/persistence/SaveData.h"

namespace Kestrune {

using namespace Engine;
using json = nlohmann::ordered_json;

namespace {

std::string Name(Enums::PlayerId id) { return std::string(Enums::ToString(id)); }

// Reads the cell number out of the object's name: "17" gives 17. A null cell, a name that does not
// start with a number or one too large for int gives 0.
int CellNumber(const GameObject* cell) {
    if (!cell) return 0;
    try {
        return std::stoi(cell->Name());
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

// The handlers capture this, so the object must stay at one address while it is subscribed.
BattleSimulation::BattleSimulation(LineWriter writer) : m_Writer(std::move(writer)) {
    m_Subscriptions.push_back(BombArming::OnArmed.Subscribe([this](Player& seat, const std::vector<int>& pieces) {
        ++m_Counts.Arms;
        m_Writer({{"e", "arm"}, {"seat", Name(seat.Id)}, {"pieces", pieces}});
    }));
    m_Subscriptions.push_back(PieceBomb::OnPlaced.Subscribe([this](Piece& piece, GameObject& square) {
        ++m_Counts.Lays;
        m_Writer({{"e", "lay"}, {"seat", Name(piece.GetOwner())}, {"piece", piece.Id()}, {"cell", CellNumber(&square)}});
    }));
    // The bomb still hangs under its square when this is raised, so its parent gives the cell. If
    // the owner piece is gone, the line carries an empty owner and piece -1.
    m_Subscriptions.push_back(Bomb::OnDetonate.Subscribe([this](Bomb& bomb, Piece& victim) {
        ++m_Counts.Explosions;
        const Piece* owner = bomb.BombPiece.Get();
        m_Writer({{"e", "explode"},
                  {"owner", owner ? Name(owner->GetOwner()) : std::string()},
                  {"owner_piece", owner ? owner->Id() : -1},
                  {"victim", Name(victim.GetOwner())},
                  {"victim_piece", victim.Id()},
                  {"cell", CellNumber(bomb.GetGameObject().Parent())}});
    }));
}

void BattleSimulation::PrepareMatch(Enums::GameType type, Enums::GameMode mode, int stock) {
    if (type != Enums::GameType::WithBot || mode != Enums::GameMode::Battle || stock < 0) return;
    if (!DataPersistence::SaveData::HasState()) return;
    Inventory::Bombs::BombsInventory stored(Enums::PlayerId::One);
    // Adds the difference: with 3 stored and a stock of 10 it adds 7, with 12 stored it adds -2.
    stored.Add(stock - stored.Get());
}

void BattleSimulation::Attach(const std::vector<Player*>& persons, uint64_t seed) {
    GameObject* g = GameObject::Create("Simulated Bomb Presses");
    auto* presses = g->AddComponent<SimulatedBombPresses>();
    // The XOR makes this seed differ from the one passed in, yet the same match seed still repeats
    // the same presses.
    presses->Rng.Seed(seed ^ 0xb0b5b0b5ull);
    for (Player* p : persons) presses->Persons.emplace_back(p);
    m_Presses = presses;
}

BattleSimulation::Counts BattleSimulation::GetCounts() const {
    Counts c = m_Counts;
    // Without a presses object both numbers stay 0, since no handler here writes them.
    if (SimulatedBombPresses* p = m_Presses.Get()) {
        c.Presses = p->Presses;
        c.ShopOpens = p->ShopOpens;
    }
    return c;
}

}  // namespace Kestrune
