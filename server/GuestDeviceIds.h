#pragma once
#include <string>

namespace Kestrune::Server {

// A guest's device id is its only secret, so only its SHA-256 is stored, as tickets are: the
// database alone cannot be used to sign in as a guest.
class GuestDeviceIds {
public:
    // What the identities table holds for the device id.
    static std::string StoredSubject(const std::string& deviceId);
    // The schema step that hashes the ids stored before, given the store's SQL for the lowercase
    // hex SHA-256 of the column `subject`; the guests sign in as before.
    static std::string SchemaStep(const std::string& sha256OfSubject);
};

}  // namespace Kestrune::Server
