#pragma once
#include <filesystem>
#include <string>

namespace Kestrune::Platform {

// Per-install device identifier: 32 random hex digits kept in "device_id" of the data folder.
// Never derived from hardware serials; stable until the data folder is wiped.
class DeviceId {
public:
    // The id, created on first use. Empty when the data folder cannot hold one: an id that
    // changed every run would be worse than none (it names the guest account).
    static std::string Get();
    static std::filesystem::path FilePath();

    // A file whose content is not an id is moved aside to "device_id.corrupt-<time>" and a new
    // id is made; this tells what happened the last time (empty when nothing did).
    static std::string LastError();
};

}  // namespace Kestrune::Platform
