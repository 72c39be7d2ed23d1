// The stored record must be plain AES-128-ECB / PKCS #7 / Base64, readable by any standard
// tool: these tests check our text against the openssl command line in a child process.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "SaveStoreFixture.h"
#include "game/persistence/GameStateJson.h"
#include "game/persistence/SaveData.h"
#include "game/persistence/TextEncryptor.h"
#include "game/persistence/SealedEntry.h"

namespace Kestrune::DataPersistence {
namespace {

// Gives two lowercase digits per byte, the form openssl takes a raw key in: 'k' is 0x6b and
// becomes "6b". The loop variable is unsigned because a byte above 127 could otherwise be negative
// and index before the digits.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

class OpensslInteropTest : public Test::SaveStoreTest {
protected:
    int RunOpenssl(std::vector<std::string> args) {
        args.insert(args.begin(), "openssl");
        return Kestrune::Test::RunChild(std::move(args), m_Dir).ExitCode;
    }
    void SetUp() override {
        SaveStoreTest::SetUp();
        // A skip raised in SetUp() keeps the test body from running, so a machine without the tool
        // reports a skip and not a failure.
        if (RunOpenssl({"version"}) != 0) GTEST_SKIP() << "openssl command line tool not available";
    }
    // The stored record text, read from the preference file on disk, not through our store, and
    // taken out of its seal (which it must carry).
    std::string RecordOnDisk() {
        std::ifstream in(PrefsFile());
        const auto doc = nlohmann::json::parse(in);
        // SealedEntry::Read() works on a map of values, so the file's entries are gathered into
        // one, texts first and then whole numbers.
        std::map<std::string, Engine::PreferenceStore::Value> values;
        for (const auto& entry : doc["entries"])
            if (entry.contains("text")) values[entry.value("key", "")] = entry.value("text", "");
        for (const auto& entry : doc["entries"])
            if (entry.contains("int")) values[entry.value("key", "")] = entry.value("int", 0);
        const auto opened = SealedEntry::Read(values, SaveData::Key());
        // EXPECT and not ASSERT, because gtest's ASSERT macros can only be used in functions that
        // return void.
        EXPECT_EQ(opened.State, SealedEntry::Seal::Valid);
        return opened.Text;
    }
};

TEST_F(OpensslInteropTest, StoredRecordDecryptsToTheExactJson) {
    struct Case {
        const char* secret;
        const char* keyBytes;  // what the key text gives, written out by hand
    };
    // The key is the first 16 bytes of the text as written, without decoding it. A shorter text is
    // repeated: three characters go in five times, and the first once more, to make 16.
    const Case cases[] = {
        {"q3LmW8sT0vYbN2xRk5PzA7cD1eFgH4jK6uViO9wXyZ0=", "q3LmW8sT0vYbN2xR"},
        {"k3y", "k3yk3yk3yk3yk3yk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secret);
        Kestrune::Test::ScopedEnv key(TextEncryptor::SecretKeyVariable, std::string(c.secret));
        // The previous round's record was encrypted with another key and could not be read with
        // this one.
        Store().DeleteAll();
        SaveData::LoadLocal();
        SaveData::State().Player.Name = "Ünïcødé player";
        SaveData::State().Currency.Coins = 1234;
        SaveData::SaveLocal();
        const std::string json = GameStateJson::Write(SaveData::State());

        const auto in = m_Dir / "record.b64", out = m_Dir / "record.json";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // openssl opens it.
        std::ofstream(in) << RecordOnDisk();
        // -K passes the key bytes directly, with no password derivation, and -A expects the Base64
        // on a single line.
        ASSERT_EQ(RunOpenssl({"enc", "-d", "-aes-128-ecb", "-K", Hex(c.keyBytes), "-base64", "-A", "-in", in.string(),
                              "-out", out.string()}),
                  0);
        EXPECT_EQ(Kestrune::Test::ReadWholeFile(out), json);
    }
}

TEST_F(OpensslInteropTest, WhatOpensslEncryptsWeRead) {
    const std::string secret = "Zm3jQwKeKbH4zIA8fAG2lZKyzjncS5JziJt4S4NeyQz1";
    Kestrune::Test::ScopedEnv key(TextEncryptor::SecretKeyVariable, secret);
    // PKCS #7 always adds padding: the 16-byte text gains a whole block and becomes 32 bytes, and
    // the 24-byte JSON gains 8 and becomes 32 too.
    const std::string texts[] = {"", "sixteen bytes!!!", R"({"Currency":{"Coins":9}})"};
    for (const auto& text : texts) {
        const auto in = m_Dir / "plain.txt", out = m_Dir / "cipher.b64";
        std::ofstream(in, std::ios::binary) << text;
        ASSERT_EQ(RunOpenssl({"enc", "-e", "-aes-128-ecb", "-K", Hex(secret.substr(0, 16)), "-base64", "-A", "-in",
                              in.string(), "-out", out.string()}),
                  0);
        std::string cipher = Kestrune::Test::ReadWholeFile(out);
        while (!cipher.empty() && (cipher.back() == '\n' || cipher.back() == '\r')) cipher.pop_back();
        // ECB uses no initialisation vector, so the same key and text give the same cipher text
        // and the two can be compared directly.
        EXPECT_EQ(cipher, TextEncryptor::Encrypt(text));
        EXPECT_EQ(TextEncryptor::Decrypt(cipher), text);
    }
}

}  // namespace
}  // namespace Kestrune::DataPersistence
