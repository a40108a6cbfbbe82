/*
 * Keeps the table behind weak handles: constructing an Object takes a slot, destroying it gives
 * the slot back for reuse.
 */
#include "engine/core/Ref.h"

namespace qv {

std::vector<ObjectTable::Entry>& ObjectTable::slots() {
    static std::vector<Entry> s(1);  // slot 0 is the null handle
    return s;
}

std::vector<uint32_t>& ObjectTable::freeSlots() {
    static std::vector<uint32_t> f;
    return f;
}

uint32_t ObjectTable::Register(Object* obj, uint32_t& generation) {
    auto& s = slots();
    auto& f = freeSlots();
    uint32_t slot;
    if (!f.empty()) {
        slot = f.back();
        f.pop_back();
    } else {
        slot = static_cast<uint32_t>(s.size());
        s.push_back({});
    }
    s[slot].object = obj;
    // Release has already advanced the generation, so a slot first used at 1 is handed out again
    // with 2 and handles to the former object fail to match.
    generation = s[slot].generation;
    return slot;
}

void ObjectTable::Release(uint32_t slot) {
    auto& s = slots();
    if (slot == 0 || slot >= s.size()) return;
    s[slot].object = nullptr;
    s[slot].generation++;
    // On wraparound 0 is skipped, keeping it for null handles.
    if (s[slot].generation == 0) s[slot].generation = 1;
    freeSlots().push_back(slot);
}

Object::Object() { slot_ = ObjectTable::Register(this, generation_); }
Object::Object(const Object&) { slot_ = ObjectTable::Register(this, generation_); }
Object::~Object() { ObjectTable::Release(slot_); }

}  // namespace qv
