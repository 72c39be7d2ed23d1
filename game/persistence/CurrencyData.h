#pragma once

namespace Kestrune::DataPersistence {

// The wallet balances of the save record (kept in 0..999999 by the wallet managers).
struct CurrencyData {
    int Coins = 0;
    int Gems = 0;

    CurrencyData() = default;
    CurrencyData(int coins, int gems) : Coins(coins), Gems(gems) {}

    bool operator==(const CurrencyData&) const = default;
};

}  // namespace Kestrune::DataPersistence
