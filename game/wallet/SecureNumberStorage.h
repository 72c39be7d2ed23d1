#pragma once
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/StringHash.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/services/Exception.h"
#include "game/services/Logger.h"
#include "game/persistence/TextEncryptor.h"
#include "game/session/SessionEvent.h"

namespace Kestrune {

namespace Detail {

// The type's name without namespace ("CoinsManager" for Kestrune::Managers::CoinsManager),
// taken from the compiler's signature text since C++ has no reflection.
template <typename T>
constexpr std::string_view QualifiedTypeName() {
#if defined(__clang__) || defined(__GNUC__)
    std::string_view f = __PRETTY_FUNCTION__;
    const size_t start = f.find("T = ") + 4;
    size_t end = start;
    for (int depth = 0; end < f.size(); ++end) {
        const char c = f[end];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (depth == 0 && (c == ';' || c == ']')) break;
    }
    return f.substr(start, end - start);
#else
#error "SecureNumberStorage needs __PRETTY_FUNCTION__ (GCC or Clang)"
#endif
}

inline std::string_view ShortTypeName(std::string_view qualified) {
    for (std::string_view prefix : {"class ", "struct "})
        if (qualified.substr(0, prefix.size()) == prefix) qualified.remove_prefix(prefix.size());
    // Last "::" outside template arguments.
    size_t cut = 0;
    int depth = 0;
    for (size_t i = 0; i + 1 < qualified.size(); ++i) {
        const char c = qualified[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (depth == 0 && c == ':' && qualified[i + 1] == ':') cut = i + 2;
    }
    return qualified.substr(cut);
}

}  // namespace Detail

// One encrypted, clamped, non-negative count per type argument, kept in the preference store
// under the hash of "encrypted_<short type name>_count". T only names the slot: two types with
// the same short name share it. No copy lives in memory: every Get reads and decrypts.
template <typename T>
class SecureNumberStorage {
public:
    static constexpr int Min = 0;
    static constexpr int Max = 999999;

    static inline const SessionEvent<SecureNumberStorage, int> OnCountChanged{};

    static int Get() {
        const std::string stored = Engine::PreferenceStore::Current().GetString(Key(), "0");
        const std::string plain = TextEncryptor::Decrypt(stored);
        if (auto value = TextEncryptor::ParseInteger(plain)) return *value;
        throw Exception("count slot " + Key() + " does not hold a number", "SecureNumberStorage");
    }
    static void Add(int amount) { ClampAndSave(static_cast<long long>(Get()) + amount); }
    static void Use(int amount) { ClampAndSave(static_cast<long long>(Get()) - amount); }
    static bool HasSavedValue() { return Engine::PreferenceStore::Current().HasKey(Key()); }

    // "encrypted_" + lower-cased short type name + "_count", the text that is hashed into Key.
    static std::string KeyName() {
        std::string name(Detail::ShortTypeName(Detail::QualifiedTypeName<T>()));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return "encrypted_" + name + "_count";
    }

protected:
    SecureNumberStorage() = default;

private:
    static std::string Key() { return Engine::StringHash::HashedKey(KeyName()); }

    // Wide on purpose: Add near INT_MAX must saturate, not wrap.
    static void ClampAndSave(long long current) {
        Save(static_cast<int>(std::clamp<long long>(current, Min, Max)));
    }

    static void Save(int amount) {
        if (amount == Get()) return;
        auto& store = Engine::PreferenceStore::Current();
        store.SetString(Key(), TextEncryptor::Encrypt(std::to_string(amount)));
        if (!store.Flush()) Logger::LogError("Could not write count slot " + Key() + " to disk");
        OnCountChanged.Raise(amount);
    }
};

}  // namespace Kestrune
