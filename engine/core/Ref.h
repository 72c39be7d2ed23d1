#pragma once
#include "engine/core/Object.h"

namespace Kestrune::Engine {

// A handle to an engine object that may die first. Get() answers null once the object is freed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) : m_Id(object ? object->InstanceId() : ObjectId{}) {}  // NOLINT: implicit by design
    T* Get() const { return static_cast<T*>(Object::Resolve(m_Id)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    ObjectId Id() const { return m_Id; }
    void Reset() { m_Id = {}; }
    bool operator==(const Ref& o) const { return m_Id == o.m_Id; }

private:
    ObjectId m_Id;
};

}  // namespace Kestrune::Engine
