#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/AssetFolder.h"
#include "game/persistence/SaveData.h"
#include "game/session/Session.h"

namespace Kestrune::Managers {

// The designs of one kind (boards, pieces or dice) and the active one, kept in the save record.
// `Kind` names the design record, its assets folder, its loader, its default id and the record's
// field of the active id.
template <typename Kind>
class DesignManager {
public:
    using List = std::vector<std::shared_ptr<const typename Kind::Settings>>;

    // Every design of the kind, loaded on first use and kept for the session, in the folder's
    // stable order.
    static const List& Get() {
        Loaded& loaded = Session::Current().Get<Loaded>();
        if (!loaded.Done) {
            loaded.Designs = Kind::Load(Platform::AssetFolder::Designs(Kind::Folder));
            loaded.Done = true;
        }
        return loaded.Designs;
    }
    // Makes `id` the active design and writes the record.
    static void SetActiveId(const std::string& id) {
        Kind::ActiveId(DataPersistence::SaveData::State()) = id;
        DataPersistence::SaveData::SaveLocal();
    }
    // The active design id, the kind's default while none is stored. Not checked against the
    // designs.
    static std::string GetActiveId() {
        // Tools and tests may ask before any record is loaded.
        if (!DataPersistence::SaveData::HasState()) return Kind::DefaultId;
        const std::string& id = Kind::ActiveId(DataPersistence::SaveData::State());
        return id.empty() ? std::string(Kind::DefaultId) : id;
    }
    // Forgets the loaded designs; the next Get loads the folder again (tests, tools).
    static void Unload() { Session::Current().Get<Loaded>() = {}; }

private:
    struct Loaded {
        List Designs;
        bool Done = false;
    };
};

}  // namespace Kestrune::Managers
