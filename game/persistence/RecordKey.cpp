/*
 * Supplies the key for the save record from one of two places: the attached data folder or,
 * without one, this process. Attach reads or creates the folder's key, Use sets one directly, and
 * Current picks the folder's key whenever it is not empty. The shared state sits behind one mutex,
 * and Current returns a copy, so a caller's key is unaffected by a later Detach.
 */
#include "game/persistence/RecordKey.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <mutex>

#include "engine/prefs/CredentialStore.h"
#include "game/services/Exception.h"
#include "game/persistence/TextEncryptor.h"

namespace Kestrune {
namespace {

struct Keys {
    std::mutex mutex;
    std::string folder;           // of the attached data folder
    const void* owner = nullptr;  // the credential store it came from; null for Use()
    std::string process;          // this process's own, when no folder is attached
};

Keys& K() {
    static Keys keys;
    return keys;
}

}  // namespace

std::string RecordKey::Generate() {
    std::array<unsigned char, 32> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw Exception("no random bytes for a new save-record key", "RecordKey");
    // Base64 turns each started group of 3 bytes into 4 characters: 32 bytes make 11 groups, so 44
    // characters. EVP_EncodeBlock also writes a closing zero, which falls on the string's own
    // terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(n));
    return text;
}

std::string RecordKey::Attach(Engine::CredentialStore& store) {
    // A given key wins, and the store is neither read nor written.
    if (!TextEncryptor::GivenKey().empty()) return {};
    std::string key = store.Get(CredentialName).value_or("");
    std::string problem;
    if (key.empty()) {
        key = Generate();
        store.Set(CredentialName, key);
        if (!store.Flush())
            problem = "the new save-record key could not be kept in '" + store.File().string() + "' (" +
                      store.LastFlushError() + "); progress saved now will not be readable after this run";
    }
    auto& k = K();
    std::lock_guard lock(k.mutex);
    // Adopted even when the flush failed, so this run can still save and read.
    k.folder = std::move(key);
    k.owner = &store;
    return problem;
}

void RecordKey::Use(std::string key) {
    auto& k = K();
    std::lock_guard lock(k.mutex);
    k.folder = std::move(key);
    k.owner = nullptr;
}

void RecordKey::Detach(const Engine::CredentialStore& store) {
    auto& k = K();
    std::lock_guard lock(k.mutex);
    // Another store attached since, or a key set by Use, has a different owner and must survive
    // this store's closing.
    if (k.owner != &store) return;
    k.folder.clear();
    k.owner = nullptr;
}

std::string RecordKey::Current() {
    auto& k = K();
    std::lock_guard lock(k.mutex);
    if (!k.folder.empty()) return k.folder;
    // Made once and kept, so after a Detach the same process key comes back.
    if (k.process.empty()) k.process = Generate();
    return k.process;
}

}  // namespace Kestrune
