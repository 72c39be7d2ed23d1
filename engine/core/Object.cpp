/*
 * Gives each object a registry slot and a generation number on construction and clears the slot on
 * destruction, so Resolve can tell live ids from stale ones.
 */
#include "engine/core/Object.h"

#include <cassert>

namespace Kestrune::Engine {

Object::Object() {
    if (s_Slots.empty()) s_Slots.push_back({});  // slot 0 stays empty so index 0 never resolves
    uint32_t index;
    if (!s_Free.empty()) {
        index = s_Free.back();
        s_Free.pop_back();
    } else {
        index = static_cast<uint32_t>(s_Slots.size());
        s_Slots.push_back({});
    }
    uint32_t gen = s_NextGeneration++;
    // 0 marks a null id, so the counter skips it when it wraps.
    if (s_NextGeneration == 0) s_NextGeneration = 1;
    s_Slots[index] = {this, gen};
    m_Id = {index, gen};
    ++s_Live;
}

Object::~Object() {
    assert(m_Id.index < s_Slots.size() && s_Slots[m_Id.index].object == this);
    s_Slots[m_Id.index] = {};
    s_Free.push_back(m_Id.index);
    --s_Live;
}

}  // namespace Kestrune::Engine
