/*
 * Keeps string credentials in a sorted map and saves them as a tagged, versioned JSON file. The
 * constructor tightens the file's permissions and then loads it through Decode; Get, Set, Has and
 * the deletes touch only the map, and Flush writes the whole map back through Encode. Current
 * hands out the store installed by SetCurrent, or a fallback when there is none.
 */
#include "engine/prefs/CredentialStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/prefs/StoreFile.h"

namespace Kestrune::Engine {

namespace {

using nlohmann::json;

constexpr const char* FormatTag = "kestrune-credentials";

CredentialStore* g_Current = nullptr;

// JSON strings must be UTF-8 and dump throws on anything else, so other bytes go out as hex under
// a different field name: a value holding the lone byte 0xFF is written as text_hex, while its key
// can still be plain.
std::string Encode(const std::map<std::string, std::string>& values) {
    json entries = json::array();
    for (const auto& [key, value] : values) {
        json entry = json::object();
        if (StoreFile::IsValidUtf8(key))
            entry["key"] = key;
        else
            entry["key_hex"] = StoreFile::ToHex(key);
        if (StoreFile::IsValidUtf8(value))
            entry["text"] = value;
        else
            entry["text_hex"] = StoreFile::ToHex(value);
        entries.push_back(std::move(entry));
    }
    json doc = {
        {"format", FormatTag}, {"version", CredentialStore::FormatVersion}, {"entries", std::move(entries)}};
    return doc.dump(1) + "\n";
}

std::string Field(const json& entry, const char* plain, const char* hex, const std::string& where) {
    // The contains test must come first, because operator[] on a const json object requires the
    // key to exist. Hex that does not decode ends in the same error as a missing field.
    if (entry.contains(plain) && entry[plain].is_string()) return entry[plain].get<std::string>();
    if (entry.contains(hex) && entry[hex].is_string()) {
        if (auto bytes = StoreFile::FromHex(entry[hex].get<std::string>())) return *bytes;
    }
    throw std::runtime_error(where + ": missing or bad " + plain);
}

// Error texts name positions and keys only: a parser message could quote a token.
std::map<std::string, std::string> Decode(const std::string& text) {
    if (text.empty()) throw std::runtime_error("empty file");
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        throw std::runtime_error("not valid JSON (at byte " + std::to_string(e.byte) + ")");
    }
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != FormatTag)
        throw std::runtime_error("not a credential file");
    if (!doc.contains("version") || doc["version"] != CredentialStore::FormatVersion)
        throw std::runtime_error("format version missing or not supported");
    if (!doc.contains("entries") || !doc["entries"].is_array()) throw std::runtime_error("entries missing");
    std::map<std::string, std::string> values;
    size_t index = 0;
    for (const json& entry : doc["entries"]) {
        std::string where = "entry " + std::to_string(index++);
        // Together with the two Field calls, a size of 2 means exactly one form of key and one of
        // text: an entry with key, key_hex and text has three members and is refused.
        if (!entry.is_object() || entry.size() != 2)
            throw std::runtime_error(where + " must hold a key and a text");
        std::string key = Field(entry, "key", "key_hex", where);
        where += " ('" + key + "')";
        std::string value = Field(entry, "text", "text_hex", where);
        // Keys are compared after decoding, so a plain key and a hex key with the same bytes count
        // as duplicates.
        if (!values.emplace(std::move(key), std::move(value)).second)
            throw std::runtime_error(where + " appears twice");
    }
    return values;
}

}  // namespace

CredentialStore::CredentialStore(std::filesystem::path file) : m_File(std::move(file)) {
    StoreFile::RemoveStaleTemp(m_File);
    struct stat info {};
    // lstat does not follow links, so a symbolic link is not a regular file here and its target's
    // mode stays untouched. A file that does not exist yet skips the repair too.
    if (::lstat(m_File.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 07777) != FileMode) {
        if (::chmod(m_File.c_str(), FileMode) == 0) {
            m_PermissionsRepaired = true;
        } else {
            m_OpenError = "cannot make '" + m_File.string() + "' owner-only: " + std::strerror(errno);
        }
    }
    if (auto kept = StoreFile::Open(m_File, "credential file", Decode, m_Values)) {
        m_CorruptCopy = kept->Copy;
        m_MayWrite = kept->MayWrite;
        m_OpenError = kept->Message;
    }
}

std::optional<std::string> CredentialStore::Get(const std::string& key) const {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) return std::nullopt;
    return it->second;
}

void CredentialStore::Set(const std::string& key, const std::string& value) {
    m_Values[key] = value;
}
bool CredentialStore::Has(const std::string& key) const {
    return m_Values.count(key) != 0;
}
void CredentialStore::Delete(const std::string& key) {
    m_Values.erase(key);
}
void CredentialStore::DeleteAll() {
    m_Values.clear();
}

bool CredentialStore::Flush() {
    // A store without a path has nothing to write, which counts as success.
    if (m_File.empty()) return true;
    return StoreFile::Flush(m_File, m_MayWrite, Encode(m_Values), FileMode, m_FlushError);
}

// Reads a file without building a store, so the constructor's permission repair does not run; an
// unreadable file throws instead of setting an error member.
std::map<std::string, std::string> CredentialStore::ReadEntries(const std::filesystem::path& file) {
    auto contents = StoreFile::ReadDecoded<std::map<std::string, std::string>>(file, Decode);
    if (contents.Problem)
        throw std::runtime_error("credential file '" + file.string() + "' is unreadable (" + *contents.Problem + ")");
    return std::move(contents.Values);
}

CredentialStore& CredentialStore::Current() {
    static CredentialStore inMemory;
    return g_Current ? *g_Current : inMemory;
}

// Keeps the bare pointer without taking ownership, so the store must stay alive while it is
// current; nullptr brings the fallback back, with whatever values it already held.
void CredentialStore::SetCurrent(CredentialStore* store) {
    g_Current = store;
}

}  // namespace Kestrune::Engine
