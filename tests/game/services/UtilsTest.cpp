#include "game/services/Utils.h"
#include "game/session/Session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

#include "TempDataDir.h"
#include "platform/DeviceId.h"
#include "platform/NetworkState.h"

namespace Kestrune {
namespace {

using TestSupport::TempDataDir;

class UtilsTest : public ::testing::Test {
protected:
    TempDataDir m_Dir;
    Session m_Session;  // the switches go with it
};

TEST_F(UtilsTest, ReachabilityFollowsInterfacesBackendAndForcedOffline) {
    // Read from the machine itself, so the first row holds with or without a network.
    const bool interfaces = Platform::NetworkState::HasNonLoopbackInterfaceUp();
    struct Case {
        bool backendOnLoopback, forcedOffline, expected;
    } cases[] = {
        {false, false, interfaces},
        {true, false, true},  // a local backend needs no outside network
        {false, true, false},
        {true, true, false},  // --offline wins over everything
    };
    for (const auto& c : cases) {
        // Both switches are set in each row, so no row depends on the one before.
        Utils::SetBackendIsLoopback(c.backendOnLoopback);
        Utils::ForceOffline(c.forcedOffline);
        EXPECT_EQ(Utils::IsInternetReachable(), c.expected)
            << "loopback backend " << c.backendOnLoopback << ", offline " << c.forcedOffline;
    }
}

TEST_F(UtilsTest, DeviceIdIsRandomPerInstallAndStableAcrossRuns) {
    const std::string id = Utils::GetDeviceId();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_EQ(Utils::GetDeviceId(), id);
    EXPECT_EQ(m_Dir.Read("device_id"), id + "\n");
    EXPECT_EQ(m_Dir.Files(), std::vector<std::string>{"device_id"});  // no temp file left behind

    // Another install (data folder) gets its own id; coming back reads the stored one again.
    {
        TempDataDir other;
        const std::string otherId = Utils::GetDeviceId();
        EXPECT_EQ(otherId.size(), 32u);
        EXPECT_NE(otherId, id);
    }  // leaving restores our own data folder
    EXPECT_EQ(Utils::GetDeviceId(), id);
}

TEST_F(UtilsTest, DeviceIdWrittenByAnEarlierRunIsKept) {
    // An id from an older build, with the line break some editors add.
    std::ofstream(m_Dir.Path() / "device_id") << "  Legacy-Id_0123456789\r\n";
    EXPECT_EQ(Utils::GetDeviceId(), "Legacy-Id_0123456789");
}

// The id signs its guest in: no other user of the machine may read it, whoever wrote the file.
TEST_F(UtilsTest, TheDeviceIdFileIsOwnerOnly) {
    using std::filesystem::perms;
    struct Case {
        const char* Name;
        std::optional<perms> Before;  // none: the game makes the file
    };
    const Case cases[] = {
        {"made now", std::nullopt},
        {"an older build's, readable by all", perms::owner_read | perms::owner_write | perms::group_read | perms::others_read},
        {"writable by all", perms::all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDataDir dir;
        const auto file = dir.Path() / "device_id";
        if (c.Before) {
            std::ofstream(file) << "older-id-0123456789\n";
            std::filesystem::permissions(file, *c.Before);
        }
        const std::string id = Utils::GetDeviceId();
        if (c.Before) {
            EXPECT_EQ(id, "older-id-0123456789");
        }
        EXPECT_EQ(std::filesystem::status(file).permissions(), perms::owner_read | perms::owner_write);
    }
}

TEST_F(UtilsTest, CorruptDeviceIdFileIsKeptAsideAndReplaced) {
    // The explicit length is needed because the first byte is zero and would otherwise end the
    // string at once. It counts 14 written bytes plus the literal's terminator.
    const std::string garbage = std::string("\x00\x01 not an id \xff", 15);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // id is asked for.
    std::ofstream(m_Dir.Path() / "device_id", std::ios::binary) << garbage;
    const std::string id = Utils::GetDeviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_NE(Platform::DeviceId::LastError().find("kept as"), std::string::npos);

    std::string keptAs;
    for (const auto& name : m_Dir.Files())
        if (name.rfind("device_id.corrupt-", 0) == 0) keptAs = name;
    ASSERT_FALSE(keptAs.empty());
    EXPECT_EQ(m_Dir.Read(keptAs), garbage);  // nothing lost
    EXPECT_EQ(m_Dir.Read("device_id"), id + "\n");
}

TEST_F(UtilsTest, DeviceIdIsEmptyWhenTheDataFolderCannotHoldOne) {
    // A regular file stands where a parent directory would be needed, so no folder can be made
    // beneath it.
    const auto blocker = m_Dir.Path() / "file";
    std::ofstream(blocker) << "x";
    Platform::DeviceInfo::SetDataDir(blocker / "data");
    EXPECT_EQ(Utils::GetDeviceId(), "");
    Platform::DeviceInfo::SetDataDir(m_Dir.Path());
    // A full id here shows that the earlier empty result was not remembered.
    EXPECT_EQ(Utils::GetDeviceId().size(), 32u);
}

}  // namespace
}  // namespace Kestrune
