#pragma once
#include <string>

namespace Kestrune::Engine {
class CredentialStore;
}

namespace Kestrune {

// The save-record key when neither the run's environment nor the build gives one: made once per
// data folder, kept in that folder's credential store and used by every build that opens the
// folder, so a fresh clone, a second build folder or a rebuild still reads the player's record.
// Without a data folder the key belongs to this process alone. Never logged.
class RecordKey {
public:
    static constexpr const char* CredentialName = "SaveRecordKey";

    // Takes the key kept in `store`, making and flushing one when it has none; does nothing when
    // the build or the run gives the key. Empty on success, else why a new key could not be kept
    // (it still serves this run). `store` stays in use until Detach(store).
    static std::string Attach(Engine::CredentialStore& store);
    // Uses `key`, read from a data folder by a tool that leaves the folder untouched.
    static void Use(std::string key);
    // The folder of `store` is closing: back to this process's own key.
    static void Detach(const Engine::CredentialStore& store);
    // The attached folder's key, else this process's own (made on first use).
    static std::string Current();

    // 44 characters of Base64 text over 32 random bytes, the form of a production key.
    static std::string Generate();
};

}  // namespace Kestrune
