#pragma once
#include <algorithm>

#include "engine/core/Event.h"
#include "game/persistence/SaveData.h"
#include "game/session/SessionEvent.h"

namespace Kestrune::Managers {

// One counted value of the save state (coins, gems or XP): read afresh on every call, kept in
// [Min, Max], written with the whole record and announced when it changes. `Kind` names the
// range and the save state's field.
template <typename Kind>
class CountManager {
public:
    static constexpr int Min = Kind::Min;
    static constexpr int Max = Kind::Max;

    // Raised with the new value after it was stored and written.
    static Engine::Event<int>& OnCountChanged() { return SessionEvent<CountManager, int>::Of(); }
    static int Get() { return Kind::Field(DataPersistence::SaveData::State()); }
    static int Clamp(long long value) { return static_cast<int>(std::clamp<long long>(value, Min, Max)); }

protected:
    static void ClampAndSave(long long current) { Save(Clamp(current)); }
    static void Save(int amount) {
        if (amount == Get()) return;
        Kind::Field(DataPersistence::SaveData::State()) = amount;
        DataPersistence::SaveData::SaveLocal();
        OnCountChanged().Raise(amount);
    }
};

}  // namespace Kestrune::Managers
