// The development key file a build without KESTRUNE_SECRET_KEY writes: it decrypts every save
// record of that build, so only its owner may read it.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "../persistence/ChildProcess.h"

namespace Kestrune {
namespace {

namespace fs = std::filesystem;

// Keeps the permission bits together with the set-id and sticky bits. A file that cannot be read
// gives 0, which can never equal 0600 but would pass a test for absent group and other bits, so
// such a test must check first that the file exists.
unsigned ModeOf(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

class DevSecretKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("KESTRUNE_SOURCE_DIR");
        // This file sits three folders below the sources' root.
        const fs::path root = source && *source ? fs::path(source) : fs::path(__FILE__).parent_path() / "../../..";
        m_Script = root / "cmake" / "DevSecretKey.cmake";
        ASSERT_TRUE(fs::exists(m_Script)) << m_Script;
        std::random_device random;
        m_Dir = fs::temp_directory_path() / ("kestrune-key-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(m_Dir);
        m_OldMask = ::umask(022);  // the usual one, under which a plain write is readable by all
    }
    void TearDown() override {
        ::umask(m_OldMask);
        std::error_code ec;
        fs::remove_all(m_Dir, ec);
    }
    Kestrune::Test::ChildResult Generate(const fs::path& file) {
        // CMake's script mode sees only variables given before -P, so the -D argument has to come
        // first. The child process inherits the umask set in SetUp.
        return Kestrune::Test::RunChild({"cmake", "-DKESTRUNE_KEY_FILE=" + file.string(), "-P", m_Script.string()}, m_Dir);
    }

    fs::path m_Script, m_Dir;
    // TearDown also runs when SetUp stops at its ASSERT, before the mask was read; this initial
    // value is then the one it sets.
    mode_t m_OldMask = 022;
};

TEST_F(DevSecretKeyTest, ANewKeyFileIsOwnerOnly) {
    const fs::path file = m_Dir / "dev-secret-key.txt";
    const Kestrune::Test::ChildResult run = Generate(file);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(ModeOf(file), 0600u);
    const std::string key = Kestrune::Test::ReadWholeFile(file);
    // 44 characters ending in '=' match 32 bytes in Base64: ten groups of three bytes give 40
    // characters, the last two bytes three more and one pad. A trailing newline would break both
    // checks.
    EXPECT_EQ(key.size(), 44u);
    EXPECT_EQ(key.back(), '=');
    EXPECT_FALSE(fs::exists(file.string() + ".new"));
}

TEST_F(DevSecretKeyTest, AnOlderKeyFileReadableByOthersIsNarrowedAndKept) {
    const fs::path file = m_Dir / "dev-secret-key.txt";
    const std::string key = std::string(43, 'k') + "=";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // mode changes and the script runs.
    std::ofstream(file) << key;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    const Kestrune::Test::ChildResult run = Generate(file);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(Kestrune::Test::ReadWholeFile(file), key);
}

TEST_F(DevSecretKeyTest, ThisBuildsKeyFileIsOwnerOnly) {
    const char* bin = std::getenv("KESTRUNE_TEST_BIN_DIR");
    const fs::path file = fs::path(bin ? bin : ".") / "dev-secret-key.txt";
    if (!fs::exists(file)) GTEST_SKIP() << "this build has its key from the environment";
    // Owner bits may vary: 0600 and 0400 both pass, while 0640 leaves 040 and fails.
    EXPECT_EQ(ModeOf(file) & 077, 0u) << "mode " << std::oct << ModeOf(file);
}

}  // namespace
}  // namespace Kestrune
