// Something other than a regular file where a store's file belongs: the store must neither hang
// nor read it, keep it aside as it is, say what it is and go on empty.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

#include "engine/prefs/CredentialStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/StoreFile.h"
#include "engine/prefs/TempFolder.h"

namespace Kestrune::Engine {
namespace {

namespace fs = std::filesystem;
using Testing::TempFolder;

struct NonRegularCase {
    const char* Name;
    std::function<void(const TempFolder&, const fs::path&)> Place;
    const char* Said;  // words the open error must hold
};

std::vector<NonRegularCase> NonRegularCases() {
    return {
        {"named pipe", [](auto&, const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
         "is a named pipe (FIFO), not a regular file"},
        {"link to an endless device", [](auto&, const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "is a symbolic link to a character device ('/dev/zero'), not a regular file"},
        {"link to a named pipe",
         [](const TempFolder& folder, const fs::path& f) {
             ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
             fs::create_symlink(folder / "pipe", f);
         },
         "is a symbolic link to a named pipe (FIFO)"},
        {"socket",
         [](auto&, const fs::path& f) {
             int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             ASSERT_LT(f.string().size(), sizeof address.sun_path);
             std::strcpy(address.sun_path, f.c_str());
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
         },
         "is a socket, not a regular file"},
        {"file beyond any store's size",
         [](auto&, const fs::path& f) {
             TempFolder::WriteBytes(f, "");
             fs::resize_file(f, StoreFile::MaxBytes + 1);
         },
         "is larger than 8 MiB"},
    };
}

// What opening a store did, whichever kind of store it was.
struct Opened {
    std::optional<std::string> Error;
    std::optional<fs::path> Copy;
    bool Empty = false;
    bool Flushed = false;
};

template <typename Store>
Opened Open(const fs::path& file) {
    Opened opened;
    Store store(file);
    opened.Error = store.LastOpenError();
    opened.Copy = store.CorruptCopy();
    if constexpr (std::is_same_v<Store, PreferenceStore>) {
        opened.Empty = store.Values().empty();
        store.SetInt("sounds", 0);
    } else {
        opened.Empty = !store.Has("facebook");
        store.Set("facebook", "token");
    }
    opened.Flushed = store.Flush();
    return opened;
}

// Runs `work` in a thread of its own, so one that blocks fails its case instead of hanging the
// run: opening the pipe's other end lets a reader that waits for a writer go. Nothing when it
// blocked.
template <typename Result>
std::optional<Result> Within(const std::function<Result()>& work, const fs::path& file) {
    auto running = std::async(std::launch::async, work);
    if (running.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return running.get();
    int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
    running.wait();
    if (writer >= 0) ::close(writer);
    return std::nullopt;
}

mode_t TypeOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

TEST(NonRegularFile, InPlaceOfAStoreFileItIsKeptAsideUnreadAndTheStoreStartsEmpty) {
    const std::pair<const char*, std::function<Opened(const fs::path&)>> stores[] = {
        {"preference store", Open<PreferenceStore>},
        {"credential store", Open<CredentialStore>},
    };
    for (const NonRegularCase& c : NonRegularCases()) {
        for (const auto& [storeName, open] : stores) {
            SCOPED_TRACE(std::string(c.Name) + " as the file of the " + storeName);
            TempFolder folder;
            const fs::path file = folder / "store.json";
            c.Place(folder, file);
            const mode_t placed = TypeOf(file);
            const fs::path target = placed == S_IFLNK ? fs::read_symlink(file) : fs::path();

            const auto result = Within<Opened>([&, open = open] { return open(file); }, file);
            ASSERT_TRUE(result) << "opening the store waited on the file";
            const Opened& opened = *result;
            ASSERT_TRUE(opened.Error);
            EXPECT_NE(opened.Error->find("unreadable"), std::string::npos) << *opened.Error;
            EXPECT_NE(opened.Error->find(c.Said), std::string::npos) << *opened.Error;
            EXPECT_TRUE(opened.Empty);
            // Kept as it is: the same kind of thing under the new name, a link still a link.
            ASSERT_TRUE(opened.Copy);
            EXPECT_EQ(TypeOf(*opened.Copy), placed);
            if (placed == S_IFLNK) {
                EXPECT_EQ(fs::read_symlink(*opened.Copy), target);
            }
            // The store goes on with a file of its own.
            EXPECT_TRUE(opened.Flushed);
            EXPECT_EQ(TypeOf(file), S_IFREG);
        }
    }
}

TEST(NonRegularFile, ReadingTheFileAloneLeavesItWhereItIs) {
    for (const NonRegularCase& c : NonRegularCases()) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        const fs::path file = folder / "prefs.json";
        c.Place(folder, file);
        const mode_t placed = TypeOf(file);
        const auto read = Within<PreferenceStore::FileContents>([&] { return PreferenceStore::ReadFile(file); }, file);
        ASSERT_TRUE(read) << "reading waited on the file";
        const PreferenceStore::FileContents& contents = *read;
        EXPECT_TRUE(contents.Exists);
        ASSERT_TRUE(contents.Problem);
        EXPECT_NE(contents.Problem->find(c.Said), std::string::npos) << *contents.Problem;
        EXPECT_EQ(TypeOf(file), placed);
        EXPECT_EQ(folder.CountStartingWith("prefs.json.corrupt"), 0);
    }
}

}  // namespace
}  // namespace Kestrune::Engine
