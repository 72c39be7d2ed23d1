/*
 * Hands out one identifier per data folder, kept in a file and cached in memory. One mutex covers
 * the cache and the error text, and is held during the file work, so simultaneous first calls in
 * this process get the same id.
 */
#include "platform/DeviceId.h"

#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>

#include "platform/DeviceInfo.h"
#include "platform/InstallFile.h"

namespace Kestrune::Platform {
namespace {
constexpr const char* FileName = "device_id";

std::mutex s_Mutex;
std::filesystem::path s_CachedFor;
std::string s_Cached;
std::string s_LastError;

bool IsValidId(const std::string& id) {
    if (id.size() < 8 || id.size() > 128) return false;
    for (char c : id) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
                        c == '_';
        if (!ok) return false;
    }
    return true;
}

// Each 32-bit word yields eight digits, lowest four bits first: 0x1234abcd becomes "dcba4321".
std::string NewId() {
    std::random_device rd;
    static constexpr char Hex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        uint32_t word = rd();
        for (int n = 0; n < 8; ++n, word >>= 4) id.push_back(Hex[word & 0xF]);
    }
    return id;
}

}  // namespace

std::filesystem::path DeviceId::FilePath() { return DeviceInfo::DataDir() / FileName; }

std::string DeviceId::Get() {
    std::lock_guard lock(s_Mutex);
    const auto path = FilePath();
    // The path is compared because SetDataDir can change the folder. An empty id is not served
    // from here, so a failed attempt is repeated on the next call.
    if (path == s_CachedFor && !s_Cached.empty()) return s_Cached;

    const InstallFile::Result kept = InstallFile::ReadOrCreate(path, "device id", IsValidId, NewId);
    if (!kept.Error.empty()) s_LastError = kept.Error;
    const std::string id = kept.Value;
    s_CachedFor = path;
    s_Cached = id;
    return id;
}

std::string DeviceId::LastError() {
    std::lock_guard lock(s_Mutex);
    return s_LastError;
}

}  // namespace Kestrune::Platform
