#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Kestrune::Engine {

// Identity of an engine object. Ids are never reused while the process lives: the slot index
// is recycled, the generation is not, so a stale id resolves to nothing.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = null id
    constexpr bool IsNull() const { return generation == 0; }
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr uint64_t Packed() const { return (uint64_t(generation) << 32) | index; }
};

// Base of everything that a handle can point at (game objects and components).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId InstanceId() const { return m_Id; }

    // The live object behind an id, or null once it has been freed. Inline: every handle, tween
    // and routine asks this each frame.
    static Object* Resolve(ObjectId id) {
        if (id.index >= s_Slots.size()) return nullptr;
        const Slot& s = s_Slots[id.index];
        // Free slots hold {null, 0}, so a null id (generation 0) finds nothing either.
        return s.generation == id.generation ? s.object : nullptr;
    }
    static size_t LiveCount() { return s_Live; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    // Main-thread only, like everything else in the object layer. Constant-initialised, so an
    // object made during static initialisation finds the registry ready.
    static inline std::vector<Slot> s_Slots;
    static inline std::vector<uint32_t> s_Free;
    static inline uint32_t s_NextGeneration = 1;
    static inline size_t s_Live = 0;

    ObjectId m_Id;
};

}  // namespace Kestrune::Engine
