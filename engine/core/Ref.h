#pragma once
// Weak handles to engine objects. A handle is a slot in one process-wide table
// plus the generation the slot had when the handle was made; destroying the
// object bumps the generation, so every old handle tests false from then on.
#include <cstdint>
#include <vector>

namespace qv {

class Object;

class ObjectTable {
public:
    static uint32_t Register(Object* obj, uint32_t& generation);
    static void Release(uint32_t slot);
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        auto& s = slots();
        if (slot == 0 || slot >= s.size()) return nullptr;
        const Entry& e = s[slot];
        return e.generation == generation ? e.object : nullptr;
    }

private:
    struct Entry {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Entry>& slots();
    static std::vector<uint32_t>& freeSlots();
};

// Base of everything a handle can point at: game objects and components.
class Object {
public:
    Object();
    Object(const Object&);  // a copy is a new object with its own slot
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();
    uint32_t instanceSlot() const { return slot_; }
    uint32_t instanceGeneration() const { return generation_; }
    // Distinct for every live object; stable while it lives.
    uint64_t GetInstanceID() const { return (uint64_t(generation_) << 32) | slot_; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o)
        : slot_(o ? o->instanceSlot() : 0), generation_(o ? o->instanceGeneration() : 0) {}
    Object* object() const { return ObjectTable::Resolve(slot_, generation_); }
    explicit operator bool() const { return object() != nullptr; }
    bool SameAs(const RefBase& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
    void Reset() { slot_ = generation_ = 0; }
    // Used by cloning to point a reference at the copy of its target.
    void Rebind(const Object* o) { *this = RefBase(o); }
    bool IsNull() const { return slot_ == 0; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* p) : RefBase(AsObject(p)) {}
    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return object() != nullptr; }
    Ref& operator=(const T* p) {
        static_cast<RefBase&>(*this) = RefBase(AsObject(p));
        return *this;
    }

private:
    static const Object* AsObject(const T* p) { return p; }
};

}  // namespace qv
