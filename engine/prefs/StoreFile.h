#pragma once
#include <sys/types.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace Kestrune::Engine {

// The disk side of the small key-value stores: whole-file reads, crash-safe replacement,
// and keeping a bad file aside instead of losing it.
class StoreFile {
public:
    struct ReadResult {
        bool Exists = false;
        std::optional<std::string> Content;  // empty when the file exists but cannot be read
        std::string Error;
    };

    // A store file read and decoded, left as it is whatever it holds.
    template <typename Entries>
    struct Contents {
        bool Exists = false;
        Entries Values;
        std::optional<std::string> Problem;  // why it could not be read or decoded
    };
    // `decode` turns the text into entries or throws a std::exception saying what is wrong.
    template <typename Entries, typename Decode>
    static Contents<Entries> ReadDecoded(const std::filesystem::path& file, Decode decode) {
        Contents<Entries> contents;
        ReadResult read = Read(file);
        contents.Exists = read.Exists;
        if (!read.Exists) return contents;
        if (!read.Content) {
            contents.Problem = read.Error;
            return contents;
        }
        try {
            contents.Values = decode(*read.Content);
        } catch (const std::exception& e) {
            contents.Problem = e.what();
        }
        return contents;
    }

    // Reads a regular file whole, never waiting and never more than MaxBytes: opened without
    // blocking, so a FIFO in its place cannot hang the caller, and refused unless fstat says it
    // is a regular file, so a link to an endless device is never read. Anything else is an
    // unreadable file whose Error says what it is.
    static ReadResult Read(const std::filesystem::path& file, size_t maxBytes = MaxBytes);
    // Far above any store of ours (they hold a few kilobytes).
    static constexpr size_t MaxBytes = 8 * 1024 * 1024;
    // What a store reads at most of a file past MaxBytes, to keep its entries but the huge ones.
    static constexpr size_t SalvageMaxBytes = 64 * 1024 * 1024;

    // Writes `content` to "<file>.tmp" in the same folder, fsyncs it, renames it over `file`
    // and fsyncs the folder, so a crash at any moment leaves the old or the new file.
    // The file gets exactly `mode` (also when it already existed with another one).
    static bool ReplaceAtomically(const std::filesystem::path& file, const std::string& content, mode_t mode,
                                  std::string& error);

    // Renames a bad file to "<file>.corrupt-<UTC time>" (with a counter if that exists),
    // never over an existing file. Returns the new path, or nothing (with `error`) on failure.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                          std::string& error);

    // Left behind by a flush that was killed before its rename; never the live store.
    static void RemoveStaleTemp(const std::filesystem::path& file);

    // What a store keeps of a file it could not read.
    struct KeptAside {
        std::string Message;  // what to report
        std::optional<std::filesystem::path> Copy;
        bool MayWrite = true;  // false when the file could not be moved: writing would destroy it
    };
    // Moves an unreadable store file (`problem` says why) aside, so its store starts empty
    // without destroying it, and says so in the store's words (`what`: "preference file"...).
    static KeptAside KeepAside(const std::filesystem::path& file, const std::string& what, const std::string& problem);
    // A store opening its file: the entries it holds go to `values`; a file that cannot be read or
    // decoded is kept aside instead, and what the store must know of it comes back.
    template <typename Entries, typename Decode>
    static std::optional<KeptAside> Open(const std::filesystem::path& file, const std::string& what, Decode decode,
                                         Entries& values) {
        Contents<Entries> contents = ReadDecoded<Entries>(file, decode);
        if (!contents.Exists) return std::nullopt;
        if (!contents.Problem) {
            values = std::move(contents.Values);
            return std::nullopt;
        }
        return KeepAside(file, what, *contents.Problem);
    }
    // A store's flush: the whole text at once, unless the unreadable file it found is still in
    // the way. False with `flushError` set.
    static bool Flush(const std::filesystem::path& file, bool mayWrite, const std::string& content, mode_t mode,
                      std::string& flushError);
    static std::filesystem::path TempPath(const std::filesystem::path& file);

    // JSON holds UTF-8 only; texts that are not are kept as hex so nothing is lost.
    static bool IsValidUtf8(const std::string& text);
    static std::string ToHex(const std::string& bytes);
    static std::optional<std::string> FromHex(const std::string& hex);
};

}  // namespace Kestrune::Engine
