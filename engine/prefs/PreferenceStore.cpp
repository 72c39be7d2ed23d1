/*
 * Keeps typed values in memory and converts them to and from a JSON document with a format tag, a
 * version and an array of entries. Opening parses the file strictly; if it is refused and was
 * moved aside, a second, tolerant pass over the copy rescues what it can. Both passes use the same
 * document and entry checks, so they agree on what a good entry is. Getters and setters touch only
 * the map, and a change reaches the disk only when a flush serializes the whole map. StoreFile
 * does the reading, the moving aside and the atomic replace.
 */
#include "engine/prefs/PreferenceStore.h"

#include <cmath>
#include <limits>
#include <set>
#include <nlohmann/json.hpp>

#include "engine/prefs/FloatText.h"
#include "engine/prefs/StoreFile.h"

namespace Kestrune::Engine {

namespace {

using nlohmann::json;

constexpr const char* FormatTag = "kestrune-prefs";

// The shortest decimal that reads back as the same float, so the file says 0.1, not
// 0.10000000149011612.
json FloatToJson(float value) {
    // JSON has no NaN or infinity, so these go out as strings that FloatFromJson turns back.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return FloatText::Shortest(value);
}

float FloatFromJson(const json& value, const std::string& where) {
    // Whole numbers count too, so 3 loads as 3.0f.
    if (value.is_number()) {
        double d = value.get<double>();
        // Anything below this rounds to a finite float; the shortest text of FLT_MAX is above FLT_MAX.
        constexpr double FirstOverflow = 0x1.ffffffp127;
        // FLT_MAX is 0x1.fffffep127 and the next step up would be 2^128; the bound lies halfway,
        // where rounding to even already gives infinity. 3.4028235e38 is above FLT_MAX but below
        // the bound, so it still loads as FLT_MAX.
        if (std::fabs(d) >= FirstOverflow) throw std::runtime_error(where + ": float out of range");
        return static_cast<float>(d);
    }
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    throw std::runtime_error(where + ": float value is not a number");
}

PreferenceStore* g_Current = nullptr;

}  // namespace

PreferenceStore::FileContents PreferenceStore::ReadFile(const std::filesystem::path& file) {
    return StoreFile::ReadDecoded<std::map<std::string, Value>>(file, Parse);
}

// The message from opening is stored first, because KeepReadableEntries replaces it only when the
// copy still holds a preference document. Without a copy there is no salvage, and m_MayWrite
// carries over whether Flush may replace the file.
PreferenceStore::PreferenceStore(std::filesystem::path file) : m_File(std::move(file)) {
    StoreFile::RemoveStaleTemp(m_File);
    if (auto kept = StoreFile::Open(m_File, "preference file", Parse, m_Values)) {
        m_CorruptCopy = kept->Copy;
        m_MayWrite = kept->MayWrite;
        m_OpenError = kept->Message;
        if (m_CorruptCopy) KeepReadableEntries(*m_CorruptCopy);
    }
}

// Reads the copy, since the file has left its original name. If the copy cannot be read or is no
// preference document, the values and message from opening stay. Rescued entries are in memory
// only until the next Flush writes them under m_File.
void PreferenceStore::KeepReadableEntries(const std::filesystem::path& copy) {
    const StoreFile::ReadResult read = StoreFile::Read(copy, StoreFile::SalvageMaxBytes);
    auto salvaged = read.Content ? Salvage(*read.Content) : std::nullopt;
    if (!salvaged) return;
    m_Values = std::move(salvaged->Values);
    std::string list;
    for (const auto& why : salvaged->SetAside) list += (list.empty() ? "" : "; ") + why;
    m_OpenError = "preference file '" + m_File.string() + "' held entries that cannot be kept (" + list +
                  "); they are set aside, the file as it was is kept as '" + copy.string() + "', and the other " +
                  std::to_string(m_Values.size()) + " entries stay";
}

// The map is sorted by key, so equal contents give the same text. Each entry gets one key field
// and one value field, and the name of the value field records the type; ParseEntry relies on that
// pair.
std::string PreferenceStore::Serialize(const std::map<std::string, Value>& values) {
    json entries = json::array();
    for (const auto& [key, value] : values) {
        json entry = json::object();
        // JSON holds UTF-8 only; anything else is written as hex so no byte is lost.
        if (StoreFile::IsValidUtf8(key))
            entry["key"] = key;
        else
            entry["key_hex"] = StoreFile::ToHex(key);
        if (const int* i = std::get_if<int>(&value)) {
            entry["int"] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            entry["float"] = FloatToJson(*f);
        } else {
            const auto& text = std::get<std::string>(value);
            if (StoreFile::IsValidUtf8(text))
                entry["text"] = text;
            else
                entry["text_hex"] = StoreFile::ToHex(text);
        }
        entries.push_back(std::move(entry));
    }
    json doc = {{"format", FormatTag}, {"version", FormatVersion}, {"entries", std::move(entries)}};
    return doc.dump(1) + "\n";
}

namespace {

// The caller must have checked that the field exists, as reading a missing key of a const json is
// undefined. The error names the field but not its content.
std::string HexField(const json& entry, const char* field, const std::string& where) {
    auto bytes =
        entry[field].is_string() ? StoreFile::FromHex(entry[field].get<std::string>()) : std::nullopt;
    if (!bytes) throw std::runtime_error(where + ": bad " + field);
    return *bytes;
}

PreferenceStore::Value ParseValue(const json& entry, const std::string& where) {
    if (entry.contains("int")) {
        const json& v = entry["int"];
        // A number written as 1.0 is refused here, because the parser stores it as floating point.
        if (!v.is_number_integer()) throw std::runtime_error(where + ": int value is not an integer");
        // The parser stores non-negative integers as unsigned, so they are compared unsigned:
        // 18446744073709551615 read as signed would come out as -1 and pass. The first value
        // refused above is 2147483648.
        if (v.is_number_unsigned() ? v.get<unsigned long long>() > std::numeric_limits<int>::max()
                                   : (v.get<long long>() < std::numeric_limits<int>::min() ||
                                      v.get<long long>() > std::numeric_limits<int>::max()))
            throw std::runtime_error(where + ": int value out of range");
        return v.get<int>();
    }
    if (entry.contains("float")) return FloatFromJson(entry["float"], where);
    if (entry.contains("text")) {
        if (!entry["text"].is_string()) throw std::runtime_error(where + ": text value is not a string");
        return entry["text"].get<std::string>();
    }
    if (entry.contains("text_hex")) return HexField(entry, "text_hex", where);
    throw std::runtime_error(where + " has no value of a known type");
}

}  // namespace

namespace {

// The document around the entries; throws saying what is wrong with it.
json ParseDocument(const std::string& text) {
    if (text.empty()) throw std::runtime_error("empty file");
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        throw std::runtime_error("not valid JSON (at byte " + std::to_string(e.byte) + ")");
    }
    // The tag is checked before the version, so a foreign JSON file is reported as such and not as
    // an unsupported version.
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != FormatTag)
        throw std::runtime_error("not a preference file");
    if (!doc.contains("version") || !doc["version"].is_number_integer())
        throw std::runtime_error("format version missing");
    if (doc["version"] != PreferenceStore::FormatVersion)
        throw std::runtime_error("format version " + doc["version"].dump() +
                                 " is not supported (this build reads " +
                                 std::to_string(PreferenceStore::FormatVersion) + ")");
    if (!doc.contains("entries") || !doc["entries"].is_array()) throw std::runtime_error("entries missing");
    return doc;
}

// One entry; throws saying what is wrong with it. `key` is set as soon as it is known.
PreferenceStore::Value ParseEntry(const json& entry, size_t index, std::string& key) {
    std::string where = "entry " + std::to_string(index);
    // Exactly two fields: a second value field would leave the type ambiguous. An entry with both
    // key and key_hex passes this test but then fails in ParseValue for want of a value.
    if (!entry.is_object() || entry.size() != 2) throw std::runtime_error(where + " must hold a key and one value");
    if (entry.contains("key") && entry["key"].is_string())
        key = entry["key"].get<std::string>();
    else if (entry.contains("key_hex"))
        key = HexField(entry, "key_hex", where);
    else
        throw std::runtime_error(where + " has no key");
    return ParseValue(entry, where + " ('" + key + "')");
}

// Measures a whole document holding just this entry. The wrapper adds the same amount each time,
// so comparing two sizes still ranks the entries.
size_t SerializedSize(const std::string& key, const PreferenceStore::Value& value) {
    return PreferenceStore::Serialize({{key, value}}).size();
}

}  // namespace

// Strict: the first bad or repeated entry rejects the whole text, and the error gives its index,
// counted from 0.
std::map<std::string, PreferenceStore::Value> PreferenceStore::Parse(const std::string& text) {
    const json doc = ParseDocument(text);
    std::map<std::string, Value> values;
    size_t index = 0;
    for (const json& entry : doc["entries"]) {
        std::string key;
        Value value = ParseEntry(entry, index, key);
        if (!values.emplace(key, std::move(value)).second)
            throw std::runtime_error("entry " + std::to_string(index) + " ('" + key + "') appears twice");
        ++index;
    }
    return values;
}

// Bad entries are skipped with their reason instead of ending the read. Only a fault in the
// surrounding document gives up altogether.
std::optional<PreferenceStore::Salvaged> PreferenceStore::Salvage(const std::string& text) {
    json doc;
    try {
        doc = ParseDocument(text);
    } catch (const std::exception&) {
        return std::nullopt;  // nothing to tell one entry from another by
    }
    Salvaged salvaged;
    std::set<std::string> twice;  // which of two values is right cannot be told: neither is kept
    size_t index = 0;
    for (const json& entry : doc["entries"]) {
        std::string key;
        try {
            Value value = ParseEntry(entry, index, key);
            // A repeat counts only when both entries read: if one 'a' is out of range and the
            // other is good, the good one stays.
            if (!salvaged.Values.emplace(key, std::move(value)).second) twice.insert(key);
        } catch (const std::exception& e) {
            salvaged.SetAside.push_back(e.what());
        }
        ++index;
    }
    // Erased only after the loop. Dropping the key at its second appearance would let a third one
    // in as if it were unique.
    for (const auto& key : twice) {
        salvaged.Values.erase(key);
        salvaged.SetAside.push_back("'" + key + "' appears twice");
    }
    // Too large for a store file: the largest entries go first, until the rest fits.
    while (Serialize(salvaged.Values).size() > StoreFile::MaxBytes && !salvaged.Values.empty()) {
        // One entry goes per pass and the whole is measured again. Of equally large entries, the
        // first in key order goes.
        auto largest = salvaged.Values.begin();
        for (auto it = salvaged.Values.begin(); it != salvaged.Values.end(); ++it) {
            if (SerializedSize(it->first, it->second) > SerializedSize(largest->first, largest->second)) largest = it;
        }
        salvaged.SetAside.push_back("'" + largest->first + "' is too large (" +
                                    std::to_string(SerializedSize(largest->first, largest->second) / 1024) + " KiB)");
        salvaged.Values.erase(largest);
    }
    return salvaged;
}

// A value of another type counts as missing: after SetFloat("a", 3), GetInt("a", 7) returns 7. The
// other getters do the same; none converts.
int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) return fallback;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) return fallback;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) return fallback;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : fallback;
}

// Replaces a value of any type under the key, so the last setter decides which getter finds it.
void PreferenceStore::SetInt(const std::string& key, int value) {
    m_Values[key] = value;
}
void PreferenceStore::SetFloat(const std::string& key, float value) {
    m_Values[key] = value;
}
void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    m_Values[key] = value;
}
// True for any type, so a getter may still return its fallback for a key that exists.
bool PreferenceStore::HasKey(const std::string& key) const {
    return m_Values.count(key) != 0;
}
void PreferenceStore::DeleteKey(const std::string& key) {
    m_Values.erase(key);
}
// The next Flush writes a document with an empty entries array; the file itself stays.
void PreferenceStore::DeleteAll() {
    m_Values.clear();
}

// A store without a file returns before AfterFlush, which reports real writes only. On failure the
// values stay in memory and LastFlushError has the reason, so a later call can try again.
bool PreferenceStore::Flush() {
    if (m_File.empty()) return true;
    if (!StoreFile::Flush(m_File, m_MayWrite, Serialize(m_Values), 0644, m_FlushError)) return false;
    if (AfterFlush) AfterFlush();
    return true;
}

// Until a store is set, callers share a fallback that is never written to disk. Its values are not
// carried over when a store is set later.
PreferenceStore& PreferenceStore::Current() {
    static PreferenceStore inMemory;
    return g_Current ? *g_Current : inMemory;
}

// The pointer is not owned: the store must outlive its use here, or be replaced by null first,
// which brings the fallback back.
void PreferenceStore::SetCurrent(PreferenceStore* store) {
    g_Current = store;
}

}  // namespace Kestrune::Engine
