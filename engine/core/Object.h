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

    // The live object behind an id, or null once it has been freed.
    static Object* Resolve(ObjectId id);
    static size_t LiveCount();

private:
    ObjectId m_Id;
};

}  // namespace Kestrune::Engine
