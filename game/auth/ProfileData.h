#pragma once
#include <string>

namespace Kestrune {

// The signed-in Facebook user's profile as the Graph service returns it; absent keys stay empty.
struct ProfileData {
    std::string id;
    std::string name;
    std::string email;
};

}  // namespace Kestrune
