/*
 * Both changes clamp the count between Min() and Max() before raising the event, so using 3 bombs
 * when 2 are left gives 0.
 */
#include "game/battle/TempBombsInventory.h"

#include <algorithm>

namespace Kestrune::Inventory::Bombs {

void TempBombsInventory::Add(int amount) {
    m_Amount = std::clamp(m_Amount + amount, Min(), Max());
    m_OnCountChanged.Raise(m_Amount);
}

void TempBombsInventory::Use(int amount) {
    m_Amount = std::clamp(m_Amount - amount, Min(), Max());
    m_OnCountChanged.Raise(m_Amount);
}

}  // namespace Kestrune::Inventory::Bombs
