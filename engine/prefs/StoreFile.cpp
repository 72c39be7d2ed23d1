/*
 * Reads and replaces small store files so that a crash leaves either the old content or the new,
 * and moves unreadable files aside without overwriting earlier copies. A write goes to a temp file
 * beside the target, is synced, renamed over it and then made durable by syncing the folder; only
 * then are listeners told. Reading accepts regular files only, up to a size limit, and reports
 * problems as text instead of throwing. The text helpers let callers store bytes that are not
 * UTF-8 as hex.
 */
#include "engine/prefs/StoreFile.h"

#include "engine/prefs/StoreCommits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace Kestrune::Engine {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(const std::string& what, const fs::path& path, int err) {
    return what + " '" + path.string() + "': " + std::strerror(err);
}

// write() may take fewer bytes than asked, so it goes on from where the last call stopped. On
// failure errno is left for the caller's message.
bool WriteAll(int fd, const std::string& content) {
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A bare file name has an empty parent, which open() would refuse; "." names the same folder.
fs::path FolderOf(const fs::path& file) {
    fs::path parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// Makes a rename inside `folder` durable.
bool SyncFolder(const fs::path& folder, std::string& error) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        error = ErrnoText("cannot open folder", folder, errno);
        return false;
    }
    bool ok = ::fsync(dir) == 0 || errno == EINVAL;  // some file systems cannot sync a folder
    // The message is built before close(), which may change errno.
    if (!ok) error = ErrnoText("cannot sync folder", folder, errno);
    ::close(dir);
    return ok;
}

// Has no colons or spaces, so it fits a file name, and sorts by time. Two stamps within one second
// are equal; MoveAside then adds a number.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
    return buffer;
}

}  // namespace

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

// "'f' is a folder, not a regular file", naming the target when `file` is a symbolic link.
std::string NotRegular(const fs::path& file, mode_t mode) {
    // `mode` describes what the path leads to, while lstat below looks at the link itself; both
    // are needed to name link and target.
    std::string what = "'" + file.string() + "' is ";
    struct stat link {};
    std::error_code ec;
    if (::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        what += "a symbolic link to " + std::string(KindOf(mode));
        const fs::path target = fs::read_symlink(file, ec);
        if (!ec) what += " ('" + target.string() + "')";
    } else {
        what += KindOf(mode);
    }
    return what + ", not a regular file";
}

}  // namespace

// Three outcomes: no file (Exists false, no error), a fault (Error set), or Content, which is set
// only after the whole file was read. An empty file yields empty Content, not a fault.
StoreFile::ReadResult StoreFile::Read(const fs::path& file, size_t maxBytes) {
    ReadResult result;
    // O_NONBLOCK keeps a named pipe without a writer from blocking the open forever, and O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return result;
        // Saved now because the stat below may overwrite errno.
        const int err = errno;
        result.Exists = true;
        struct stat info {};
        // A socket cannot be opened at all; say what it is rather than "no such device".
        if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            result.Error = NotRegular(file, info.st_mode);
        else
            result.Error = ErrnoText("cannot open", file, err);
        return result;
    }
    result.Exists = true;
    struct stat info {};
    // Asks the open descriptor, not the path, so the file checked is the one read even if the name
    // is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        result.Error = ErrnoText("cannot inspect", file, errno);
        ::close(fd);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.Error = NotRegular(file, info.st_mode);
        ::close(fd);
        return result;
    }
    std::string content;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.Error = ErrnoText("cannot read", file, errno);
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<size_t>(n));
        // Checked while reading, so a file that grows is caught too and memory use stays within
        // one buffer of the limit. A file of exactly maxBytes passes.
        if (content.size() > maxBytes) {
            result.Error = "'" + file.string() + "' is larger than " + std::to_string(maxBytes / (1024 * 1024)) +
                           " MiB, far more than any store holds";
            ::close(fd);
            return result;
        }
    }
    ::close(fd);
    result.Content = std::move(content);
    return result;
}

// Same folder as the target, because rename is atomic only within one file system.
fs::path StoreFile::TempPath(const fs::path& file) {
    fs::path temp = file;
    temp += ".tmp";
    return temp;
}

void StoreFile::RemoveStaleTemp(const fs::path& file) {
    std::error_code ignored;
    fs::remove(TempPath(file), ignored);
}

bool StoreFile::ReplaceAtomically(const fs::path& file, const std::string& content, mode_t mode,
                                  std::string& error) {
    const fs::path folder = FolderOf(file);
    std::error_code ec;
    // Folders made here must be recorded in their parents too, or a crash on the very first
    // flush could lose the whole folder.
    std::vector<fs::path> created;
    // Collected before create_directories, as afterwards they would all exist. For
    // "data/a/b/prefs" with only "data" present, the list is "data/a/b", "data/a", and the folders
    // synced are "data/a", then "data". The break stops at a root, which is its own parent.
    for (fs::path f = folder; !f.empty() && !fs::exists(f, ec); f = f.parent_path()) {
        created.push_back(f);
        if (f == f.parent_path()) break;
    }
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder '" + folder.string() + "': " + ec.message();
        return false;
    }
    for (const fs::path& f : created)
        if (!SyncFolder(FolderOf(f), error)) return false;
    const fs::path temp = TempPath(file);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        error = ErrnoText("cannot create", temp, errno);
        return false;
    }
    // Takes the text from errno first, since close and unlink may change it. The target has not
    // been touched yet, so dropping the temp file undoes everything.
    auto fail = [&](const std::string& what) {
        error = ErrnoText(what, temp, errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    // A temp file left by an earlier run keeps its old mode through O_TRUNC, and umask may
    // have narrowed the new one: set it explicitly.
    if (::fchmod(fd, mode) != 0) return fail("cannot set permissions of");
    if (!WriteAll(fd, content)) return fail("cannot write");
    // Must come before the rename: otherwise a crash could leave the new name in place with its
    // data not yet on disk.
    if (::fsync(fd) != 0) return fail("cannot sync");
    // A late write error can surface here. `fail` is not used, because it would close the
    // descriptor a second time.
    if (::close(fd) != 0) {
        error = ErrnoText("cannot close", temp, errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        error = ErrnoText("cannot replace", file, errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (!SyncFolder(folder, error)) return false;
    // Comes last, so a listener that copies the folder finds the finished file under its final
    // name.
    StoreCommits::Committed();
    return true;
}

std::optional<fs::path> StoreFile::MoveAside(const fs::path& file, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + UtcStamp();
    for (int attempt = 1; attempt < 1000; ++attempt) {
        // The first try has the plain stamp, later ones end in "-2", "-3" and so on.
        fs::path target = attempt == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(attempt));
        // link() refuses to replace an existing file, so an earlier copy is never lost.
        if (::link(file.c_str(), target.c_str()) == 0) {
            if (::unlink(file.c_str()) != 0) {
                error = ErrnoText("cannot remove", file, errno);
                return std::nullopt;
            }
        } else if (errno == EEXIST) {
            continue;
        } else {
            // No hard links here (or not a regular file): check, then rename.
            std::error_code ec;
            // rename would silently replace an existing target, hence the check. symlink_status
            // does not follow links, so a dangling link also counts as taken.
            if (fs::exists(fs::symlink_status(target, ec))) continue;
            if (::rename(file.c_str(), target.c_str()) != 0) {
                error = ErrnoText("cannot move aside", file, errno);
                return std::nullopt;
            }
        }
        std::string syncError;
        // A failed sync is ignored: the file has already moved, and the caller needs its new path.
        SyncFolder(FolderOf(file), syncError);
        return target;
    }
    error = "too many kept copies of '" + file.string() + "'";
    return std::nullopt;
}

// Strict check that decides whether a text can go into JSON as it is. For C3 A9 the lead byte
// gives extra 1 and cp 3, and the next byte makes it (3 << 6) | 0x29 = 0xE9.
bool StoreFile::IsValidUtf8(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        size_t extra;
        unsigned int cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The sequence's last byte is at i + extra and must lie inside the text; a cut-off
        // character at the end is invalid.
        if (i + extra >= n) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        static const unsigned int minimum[] = {0, 0x80, 0x800, 0x10000};
        // Refuses code points written longer than needed (C0 80 gives 0, below 0x80), those past
        // the Unicode range and surrogate halves. The table is indexed by `extra`; slot 0 goes
        // unused because ASCII is handled above.
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

std::string StoreFile::ToHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // Unsigned, because a negative char would shift to a negative index into `digits`.
    for (unsigned char c : bytes) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 0x0F]);
    }
    return hex;
}

// Reverse of ToHex that takes capitals too: "c3" gives 12 * 16 + 3 = 195. Odd length or any other
// character gives nullopt, while an empty text gives an empty result.
std::optional<std::string> StoreFile::FromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]);
        int lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes.push_back(static_cast<char>((hi << 4) | lo));
    }
    return bytes;
}

// Moves first, because the message depends on how that went. If the move fails, MayWrite becomes
// false, so a later flush cannot replace the only copy of the unreadable file.
StoreFile::KeptAside StoreFile::KeepAside(const std::filesystem::path& file, const std::string& what,
                                          const std::string& problem) {
    KeptAside kept;
    std::string moveError;
    kept.Copy = MoveAside(file, moveError);
    kept.Message = what + " '" + file.string() + "' is unreadable (" + problem + ")";
    if (kept.Copy) {
        kept.Message += "; kept as '" + kept.Copy->string() + "', starting empty";
    } else {
        kept.Message += " and could not be kept aside (" + moveError + "); starting empty, flushing disabled";
        kept.MayWrite = false;
    }
    return kept;
}

// Success clears flushError, so it speaks of the latest attempt. With an empty path there is no
// attempt, and flushError stays as it was.
bool StoreFile::Flush(const std::filesystem::path& file, bool mayWrite, const std::string& content, mode_t mode,
                      std::string& flushError) {
    if (file.empty()) return true;
    if (!mayWrite) {
        flushError = "flushing disabled: the unreadable file could not be kept aside";
        return false;
    }
    std::string error;
    if (!ReplaceAtomically(file, content, mode, error)) {
        flushError = error;
        return false;
    }
    flushError.clear();
    return true;
}

}  // namespace Kestrune::Engine
