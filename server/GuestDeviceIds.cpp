#include "server/GuestDeviceIds.h"

#include "server/Crypto.h"

namespace Kestrune::Server {

namespace {
// Marks a hashed id, so the step that hashes the ones stored before never hashes one twice.
constexpr const char* Prefix = "sha256:";
}  // namespace

std::string GuestDeviceIds::StoredSubject(const std::string& deviceId) {
    return Prefix + Crypto::Sha256Hex(deviceId);
}

std::string GuestDeviceIds::SchemaStep(const std::string& sha256OfSubject) {
    return std::string("UPDATE identities SET subject = '") + Prefix + "' || " + sha256OfSubject +
           " WHERE provider = 'android' AND subject NOT LIKE '" + Prefix + "%';\n";
}

}  // namespace Kestrune::Server
