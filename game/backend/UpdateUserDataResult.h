/*
 * Carries one data version number, zero until set, compared by value.
 */
#pragma once
#include <cstdint>

namespace Kestrune::PlayFab {

struct UpdateUserDataResult {
    uint32_t DataVersion = 0;

    bool operator==(const UpdateUserDataResult&) const = default;
};

}  // namespace Kestrune::PlayFab
