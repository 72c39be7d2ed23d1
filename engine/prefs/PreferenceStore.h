#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/prefs/StoreFile.h"

namespace Kestrune::Engine {

// Key-value store of ints, floats and texts, kept in one file of the data folder.
// Changes live in memory until Flush, which replaces the file atomically and durably.
// Main thread only, like the rest of the frame loop's services.
class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;

    PreferenceStore() = default;  // in memory only; Flush does nothing
    // Opens (or creates on first flush) the store file. A corrupt file is moved aside to
    // "<file>.corrupt-<time>" and LastOpenError() says what happened; the store starts with the
    // entries of it that still read (Salvage), or empty when none do.
    explicit PreferenceStore(std::filesystem::path file);

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    const std::map<std::string, Value>& Values() const { return m_Values; }
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the whole store: temp file, fsync, rename, fsync of the folder. Returns false
    // (and keeps the old file) when the disk refuses.
    bool Flush();
    // Called after each flush that reached the disk: for tools and tests that watch the writes.
    std::function<void()> AfterFlush;

    const std::filesystem::path& File() const { return m_File; }
    const std::optional<std::string>& LastOpenError() const { return m_OpenError; }
    // Where the bad file went when opening found one.
    const std::optional<std::filesystem::path>& CorruptCopy() const { return m_CorruptCopy; }
    const std::string& LastFlushError() const { return m_FlushError; }

    // What goes on disk; public so tools and tests can check a file without opening a store.
    static std::string Serialize(const std::map<std::string, Value>& values);
    // Throws std::runtime_error saying what is wrong with the text.
    static std::map<std::string, Value> Parse(const std::string& text);
    // What a store keeps of a file Parse refuses: every entry that reads, as long as together they
    // fit a store file (the largest go first), and why each other one was set aside. None when the
    // text is no preference file at all.
    struct Salvaged {
        std::map<std::string, Value> Values;
        std::vector<std::string> SetAside;
    };
    static std::optional<Salvaged> Salvage(const std::string& text);

    // A store file read as opening a store reads it, but left as it is whatever it holds: what
    // a tool that only looks must see, so it says what the game would.
    using FileContents = StoreFile::Contents<std::map<std::string, Value>>;
    static FileContents ReadFile(const std::filesystem::path& file);

    static constexpr int FormatVersion = 1;

    // The process-wide store the game uses; set by the application at start-up.
    static PreferenceStore& Current();
    static void SetCurrent(PreferenceStore* store);

private:
    // After the file was moved aside as `copy`: go on with what of it reads.
    void KeepReadableEntries(const std::filesystem::path& copy);

    std::filesystem::path m_File;
    std::map<std::string, Value> m_Values;
    std::optional<std::string> m_OpenError;
    std::optional<std::filesystem::path> m_CorruptCopy;
    std::string m_FlushError;
    // False when a bad file could not be moved aside: flushing would destroy it.
    bool m_MayWrite = true;
};

}  // namespace Kestrune::Engine
