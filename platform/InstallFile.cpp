#include "platform/InstallFile.h"

#include "engine/prefs/StoreCommits.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Kestrune::Platform {
namespace {

constexpr auto OwnerOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// The values are secrets of this install (the device id signs a guest in): no other user may read them.
void MakeOwnerOnly(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || (status.permissions() & ~OwnerOnly) == std::filesystem::perms::none) return;
    std::filesystem::permissions(file, OwnerOnly, std::filesystem::perm_options::replace, ec);
}

// Writes the value to a temp file that is then linked into place only if no file is there yet;
// whatever is there then is the answer.
std::string Create(const std::filesystem::path& path, const std::string& value,
                   const std::function<bool(const std::string&)>& valid) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    auto temp = path;
    temp += ".tmp-" + value.substr(0, 22);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return {};
        MakeOwnerOnly(temp);
        out << value << '\n';
        out.flush();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return {};
        }
    }
    std::filesystem::create_hard_link(temp, path, ec);
    // Hard links may not exist on this file system; rename only when nothing is there.
    if (ec && !std::filesystem::exists(path)) std::filesystem::rename(temp, path, ec);
    std::filesystem::remove(temp, ec);
    Engine::StoreCommits::Committed();
    const auto stored = InstallFile::ReadTrimmed(path);
    return stored && valid(*stored) ? *stored : std::string();
}

}  // namespace

std::optional<std::string> InstallFile::ReadTrimmed(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    const auto first = text.find_first_not_of(" \t\r\n");
    // A blank file gives an empty string, not nullopt, so ReadOrCreate still passes it to the
    // validity check.
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

InstallFile::Result InstallFile::ReadOrCreate(const std::filesystem::path& file, const std::string& what,
                                              const std::function<bool(const std::string&)>& valid,
                                              const std::function<std::string()>& make) {
    Result result;
    if (const auto stored = ReadTrimmed(file)) {
        if (valid(*stored)) {
            MakeOwnerOnly(file);  // a file written before it was kept owner-only
            result.Value = *stored;
            return result;
        }
        const auto stamp =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        auto keptAs = file;
        keptAs += ".corrupt-" + std::to_string(stamp);
        std::error_code ec;
        std::filesystem::rename(file, keptAs, ec);
        if (ec) {
            result.Error = what + " file holds no " + what + " and could not be moved aside: " + file.string();
            return result;
        }
        result.Error = what + " file held no " + what + "; kept as " + keptAs.string();
    }
    result.Value = Create(file, make(), valid);
    return result;
}

}  // namespace Kestrune::Platform
