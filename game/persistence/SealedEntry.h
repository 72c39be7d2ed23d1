#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace Kestrune::DataPersistence {

// A preference entry whose text carries a seal made with the record key (an HMAC-SHA-256), so an
// entry edited outside the game is told from one the game wrote: the save record and the match
// snapshot. The seal goes around the stored text, whatever that text is. The key sits in the same
// folder, so this stops casual edits only; the server decides money.
//
// An entry written before seals were made is taken once (Unsealed), and its writer seals it. Once
// a sealed text was written under a key, an unsealed one there is refused like a broken seal.
class SealedEntry {
public:
    enum class Seal { Valid, Unsealed, Broken };
    struct Opened {
        bool Present = false;
        Seal State = Seal::Valid;
        std::string Text;  // without its seal; also for a broken one, for the copy set aside
    };

    static Opened Read(const std::map<std::string, Engine::PreferenceStore::Value>& values, const std::string& key);
    // Stores `text` sealed under `key` (flushing is the caller's).
    static void Write(Engine::PreferenceStore& store, const std::string& key, std::string_view text);

    // What the store holds for `text`: "s1.<64 hex digits>.<text>".
    static std::string Sealed(std::string_view text);
    // The entry that tells a sealed text was written under `key`.
    static std::string MarkerKey(const std::string& key);
    // What a broken seal is reported as.
    static constexpr const char* BrokenMessage = "its seal does not match: it was changed outside the game";
};

}  // namespace Kestrune::DataPersistence
