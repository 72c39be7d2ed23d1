/*
 * Stocks seat One's bombs before a match, then runs a component that holds the simulated presses.
 * Attach creates that component and keeps a Ref to it; the counters and random state are read and
 * restored through the Ref, and when it is empty reads give defaults and Recall does nothing.
 */
#include "game/sim/BattleSimulation.h"

#include "engine/core/Runtime.h"
#include "game/battle/BombsButton.h"
#include "game/battle/BombsInventory.h"
#include "game/sim/SimulatedBombPresses.h"
#include "game/match/Player.h"
#include "game/persistence/SaveData.h"

namespace Kestrune {

using namespace Engine;

void BattleSimulation::PrepareMatch(Enums::GameType type, Enums::GameMode mode, int stock) {
    if (type != Enums::GameType::WithBot || mode != Enums::GameMode::Battle || stock < 0) return;
    if (!DataPersistence::SaveData::HasState()) return;
    Inventory::Bombs::BombsInventory stored(Enums::PlayerId::One);
    // Add takes a difference, not a total: for a stock of 10, 3 stored bombs pass 7 and 12 stored
    // pass -2.
    stored.Add(stock - stored.Get());
}

void BattleSimulation::Attach(const std::vector<Player*>& persons, uint64_t seed) {
    GameObject* g = GameObject::Create("Simulated Bomb Presses");
    auto* presses = g->AddComponent<SimulatedBombPresses>();
    presses->Decisions.Seed(seed);
    for (Player* p : persons) presses->Persons.emplace_back(p);
    m_Presses = presses;
}

BattleSimulation::Counts BattleSimulation::GetCounts() const {
    Counts c;
    if (SimulatedBombPresses* p = m_Presses.Get()) {
        c.Presses = p->Presses;
        c.ShopOpens = p->ShopOpens;
    }
    return c;
}

BattleSimulation::Memory BattleSimulation::Remember() const {
    Memory m;
    if (SimulatedBombPresses* p = m_Presses.Get()) m.Rng = p->Decisions.Rng.GetState();
    m.Done = GetCounts();
    return m;
}

void BattleSimulation::Recall(const Memory& memory) {
    SimulatedBombPresses* p = m_Presses.Get();
    if (!p) return;
    // The random state goes back together with the counters, so the next decision draws what it
    // would have drawn right after Remember.
    p->Decisions.Rng.SetState(memory.Rng);
    p->Presses = memory.Done.Presses;
    p->ShopOpens = memory.Done.ShopOpens;
}

}  // namespace Kestrune
