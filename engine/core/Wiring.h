#pragma once
#include <string>
// A guard that catches a wiring mistake (a reference the scene should have set,
// a message nobody takes) says so in debug and test builds, naming the function
// and the object; release builds stay quiet and the guard just does nothing.
namespace qv {

class Component;
class GameObject;

namespace wiring {
#ifdef NDEBUG
inline constexpr bool kTrace = false;
#else
inline constexpr bool kTrace = true;
#endif

void Report(const char* function, const GameObject* object, const std::string& problem);
// How many reports this process has made (tests read it).
int reports();

inline bool Check(bool set, const char* function, const Component* owner, const char* what);
}  // namespace wiring
}  // namespace qv

// `if (!QV_WIRED(messageBox)) return;` inside a component's member function.
#define QV_WIRED(ref) ::qv::wiring::Check(static_cast<bool>(ref), __func__, this, #ref)

#include "engine/core/Component.h"

inline bool qv::wiring::Check(bool set, const char* function, const Component* owner,
                              const char* what) {
    if (!set && kTrace)
        Report(function, owner ? owner->gameObject() : nullptr, std::string(what) + " is not set");
    return set;
}
