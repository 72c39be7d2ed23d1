#include "platform/DeviceId.h"

#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>

#include "platform/DeviceInfo.h"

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

// nullopt when the file does not exist; the trimmed content otherwise.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Writes a new id so that two processes starting together end up with the same one: the id
// goes to a temp file that is then linked into place only if no file is there yet.
std::string Create(const std::filesystem::path& path) {
    std::error_code ec;
    const std::string id = NewId();
    const auto temp = path.parent_path() / (std::string(FileName) + ".tmp-" + id);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return {};
        out << id << '\n';
        out.flush();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return {};
        }
    }
    std::filesystem::create_hard_link(temp, path, ec);
    if (ec) {
        // Hard links may not exist on this file system; rename only when nothing is there.
        if (!std::filesystem::exists(path)) std::filesystem::rename(temp, path, ec);
    }
    std::filesystem::remove(temp, ec);
    const auto stored = ReadFile(path);
    if (stored && IsValidId(*stored)) return *stored;
    return {};
}
}  // namespace

std::filesystem::path DeviceId::FilePath() { return DeviceInfo::DataDir() / FileName; }

std::string DeviceId::Get() {
    std::lock_guard lock(s_Mutex);
    const auto path = FilePath();
    if (path == s_CachedFor && !s_Cached.empty()) return s_Cached;

    std::string id;
    if (const auto stored = ReadFile(path)) {
        if (IsValidId(*stored)) {
            id = *stored;
        } else {
            const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
            auto keptAs = path;
            keptAs += ".corrupt-" + std::to_string(stamp);
            std::error_code ec;
            std::filesystem::rename(path, keptAs, ec);
            s_LastError = ec ? "device id file is not an id and could not be moved aside: " + path.string()
                             : "device id file was not an id; kept as " + keptAs.string();
            if (ec) return {};
        }
    }
    if (id.empty()) id = Create(path);
    s_CachedFor = path;
    s_Cached = id;
    return id;
}

std::string DeviceId::LastError() {
    std::lock_guard lock(s_Mutex);
    return s_LastError;
}

}  // namespace Kestrune::Platform
