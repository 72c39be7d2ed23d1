/*
 * Seals text with a keyed hash and checks that seal when the text is read back. Write puts the
 * sealed text and a marker entry in the store; Read works on a map of the store's entries, splits
 * the seal from the text and computes the hash again. Both sides go through MacHex, so they agree
 * only while TextEncryptor::SecretKey() gives the same key text.
 */
#include "game/persistence/SealedEntry.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "game/persistence/TextEncryptor.h"

namespace Kestrune::DataPersistence {
namespace {

constexpr std::string_view Prefix = "s1.";
constexpr size_t MacHexLength = 64;

std::string Hex(const unsigned char* bytes, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return text;
}

// HMAC-SHA-256 under a key of its own, derived from the record key, so the seal never reuses the
// cipher's key for another purpose.
std::string MacHex(std::string_view text) {
    const std::string material = "kestrune-seal\n" + TextEncryptor::SecretKey();
    unsigned char key[EVP_MAX_MD_SIZE];
    unsigned int keySize = 0;
    EVP_Digest(material.data(), material.size(), key, &keySize, EVP_sha256(), nullptr);
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macSize = 0;
    HMAC(EVP_sha256(), key, static_cast<int>(keySize), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
         mac, &macSize);
    return Hex(mac, macSize);
}

}  // namespace

std::string SealedEntry::Sealed(std::string_view text) {
    return std::string(Prefix) + MacHex(text) + "." + std::string(text);
}

std::string SealedEntry::MarkerKey(const std::string& key) { return key + ".sealed"; }

SealedEntry::Opened SealedEntry::Read(const std::map<std::string, Engine::PreferenceStore::Value>& values,
                                      const std::string& key) {
    Opened opened;
    auto entry = values.find(key);
    const std::string* stored = entry == values.end() ? nullptr : std::get_if<std::string>(&entry->second);
    if (!stored || stored->empty()) return opened;
    opened.Present = true;
    const std::string_view text(*stored);
    // "s1." is 3 characters and the digest 64, so macEnd is 67: the dot sits there and the text
    // starts at 68.
    const size_t macEnd = Prefix.size() + MacHexLength;
    if (text.substr(0, Prefix.size()) != Prefix) {
        opened.Text = *stored;
        // Only the marker's presence counts, not its value. With it, a text without the prefix is
        // Broken; without it, the same text passes as Unsealed.
        opened.State = values.count(MarkerKey(key)) ? Seal::Broken : Seal::Unsealed;
        return opened;
    }
    // Has to come before the comparison, which reads 64 characters after the prefix whatever the
    // length. The shortest entry accepted has 68 characters: a whole seal around an empty text.
    if (text.size() <= macEnd || text[macEnd] != '.') {
        opened.Text = *stored;
        opened.State = Seal::Broken;
        return opened;
    }
    opened.Text = std::string(text.substr(macEnd + 1));
    const std::string expected = MacHex(opened.Text);
    const bool same = CRYPTO_memcmp(expected.data(), text.data() + Prefix.size(), MacHexLength) == 0;
    opened.State = same ? Seal::Valid : Seal::Broken;
    return opened;
}

void SealedEntry::Write(Engine::PreferenceStore& store, const std::string& key, std::string_view text) {
    store.SetString(key, Sealed(text));
    store.SetInt(MarkerKey(key), 1);
}

}  // namespace Kestrune::DataPersistence
