// DeviceInfo's data folder, the same on every platform but for its default place.
#include <system_error>

#include "platform/DeviceInfo.h"

namespace Kestrune::Platform {
namespace {
std::filesystem::path& DataDirSlot() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

const std::filesystem::path& DeviceInfo::DataDir() {
    auto& dir = DataDirSlot();
    if (dir.empty()) {
        dir = DefaultDataDir();
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
    }
    return dir;
}

void DeviceInfo::SetDataDir(std::filesystem::path dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    DataDirSlot() = std::move(dir);
}

}  // namespace Kestrune::Platform
