#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace Kestrune::Engine {

// Sign-in credentials (tokens, auth codes) by key, in their own file that only the owner may
// read or write. Values never appear in errors or logs; only keys and paths do.
// Same crash-safe flush as the preference store.
class CredentialStore {
public:
    CredentialStore() = default;  // in memory only; Flush does nothing
    // Opens the file, putting its permissions back to owner-only if they were wider. A corrupt
    // file is moved aside to "<file>.corrupt-<time>" and the store starts empty.
    explicit CredentialStore(std::filesystem::path file);

    // Secrets are not copied around by accident.
    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;
    CredentialStore(CredentialStore&&) = default;
    CredentialStore& operator=(CredentialStore&&) = default;

    std::optional<std::string> Get(const std::string& key) const;
    void Set(const std::string& key, const std::string& value);
    bool Has(const std::string& key) const;
    void Delete(const std::string& key);
    void DeleteAll();
    bool Flush();

    const std::filesystem::path& File() const { return m_File; }
    const std::optional<std::string>& LastOpenError() const { return m_OpenError; }
    const std::optional<std::filesystem::path>& CorruptCopy() const { return m_CorruptCopy; }
    const std::string& LastFlushError() const { return m_FlushError; }
    // True when opening found the file readable by others and narrowed it.
    bool PermissionsRepaired() const { return m_PermissionsRepaired; }

    static constexpr int FormatVersion = 1;
    static constexpr unsigned FileMode = 0600;

    // The entries of `file` read without touching it, for tools that only look (the constructor
    // would narrow permissions and move a bad file aside). A missing file has none. Throws
    // std::runtime_error naming the file and the fault, never a value.
    static std::map<std::string, std::string> ReadEntries(const std::filesystem::path& file);

    static CredentialStore& Current();
    static void SetCurrent(CredentialStore* store);

private:
    std::filesystem::path m_File;
    std::map<std::string, std::string> m_Values;
    std::optional<std::string> m_OpenError;
    std::optional<std::filesystem::path> m_CorruptCopy;
    std::string m_FlushError;
    bool m_PermissionsRepaired = false;
    bool m_MayWrite = true;
};

}  // namespace Kestrune::Engine
