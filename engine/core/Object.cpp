#include "engine/core/Object.h"

#include <cassert>

namespace Kestrune::Engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};

// Main-thread only, like everything else in the object layer.
struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so index 0 never resolves
    std::vector<uint32_t> free;
    uint32_t nextGeneration = 1;
    size_t live = 0;
};

Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

Object::Object() {
    auto& r = Reg();
    uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    uint32_t gen = r.nextGeneration++;
    if (r.nextGeneration == 0) r.nextGeneration = 1;
    r.slots[index] = {this, gen};
    m_Id = {index, gen};
    ++r.live;
}

Object::~Object() {
    auto& r = Reg();
    assert(m_Id.index < r.slots.size() && r.slots[m_Id.index].object == this);
    r.slots[m_Id.index] = {};
    r.free.push_back(m_Id.index);
    --r.live;
}

Object* Object::Resolve(ObjectId id) {
    if (id.IsNull()) return nullptr;
    auto& r = Reg();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return Reg().live; }

}  // namespace Kestrune::Engine
