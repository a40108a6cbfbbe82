/*
 * Turns a method name plus one loosely typed argument into a member call on a component.
 * MethodRegistry wraps each member function pointer in an Invoker that downcasts the component and
 * converts the argument, then stores it in the MethodTable it was given; a caller looks the name
 * up with Find and runs the result. An argument of an unsuitable type becomes zero, false or an
 * empty string rather than an error.
 */
#pragma once
// Calls by name: each component class publishes a table of methods taking no
// argument or one int, float, string or bool. Delayed calls, messages and
// animation events all go through it.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace qv {

class Component;
using MethodArg = std::variant<std::monostate, int, float, std::string, bool>;

class MethodTable {
public:
    using Invoker = std::function<void(Component*, const MethodArg&)>;
    // Null means the name is unknown. The pointer refers to the map's own element, so adding other
    // names leaves it valid, while Set on the same name replaces the function behind it.
    const Invoker* Find(std::string_view name) const {
        auto it = methods_.find(std::string(name));
        return it == methods_.end() ? nullptr : &it->second;
    }
    // A repeated name overwrites the earlier entry, so overloads registered under one name leave
    // just the last.
    void Set(const std::string& name, Invoker f) { methods_[name] = std::move(f); }
    bool empty() const { return methods_.empty(); }

private:
    std::unordered_map<std::string, Invoker> methods_;
};

namespace detail {
// Floats are cut toward zero, so 2.9 gives 2 and -2.9 gives -2; a string or an empty argument
// gives 0.
inline int ArgInt(const MethodArg& a) {
    if (auto p = std::get_if<int>(&a)) return *p;
    if (auto p = std::get_if<float>(&a)) return static_cast<int>(*p);
    if (auto p = std::get_if<bool>(&a)) return *p ? 1 : 0;
    return 0;
}
// Unlike ArgInt, this does not convert a bool: true gives 0.0.
inline float ArgFloat(const MethodArg& a) {
    if (auto p = std::get_if<float>(&a)) return *p;
    if (auto p = std::get_if<int>(&a)) return static_cast<float>(*p);
    return 0.0f;
}
inline bool ArgBool(const MethodArg& a) {
    if (auto p = std::get_if<bool>(&a)) return *p;
    if (auto p = std::get_if<int>(&a)) return *p != 0;
    return false;
}
inline std::string ArgString(const MethodArg& a) {
    if (auto p = std::get_if<std::string>(&a)) return *p;
    return {};
}
}  // namespace detail

template <class T>
class MethodRegistry {
public:
    explicit MethodRegistry(MethodTable& t) : t_(t) {}
    MethodRegistry& Add(const std::string& name, void (T::*f)()) {
        // The cast is unchecked, so a table must be used only with components that really are a T.
        // The lambda captures f and not the registry, which may therefore be a temporary.
        t_.Set(name, [f](Component* c, const MethodArg&) { (static_cast<T*>(c)->*f)(); });
        return *this;
    }
    MethodRegistry& Add(const std::string& name, void (T::*f)(int)) {
        t_.Set(name, [f](Component* c, const MethodArg& a) { (static_cast<T*>(c)->*f)(detail::ArgInt(a)); });
        return *this;
    }
    MethodRegistry& Add(const std::string& name, void (T::*f)(float)) {
        t_.Set(name,
               [f](Component* c, const MethodArg& a) { (static_cast<T*>(c)->*f)(detail::ArgFloat(a)); });
        return *this;
    }
    MethodRegistry& Add(const std::string& name, void (T::*f)(bool)) {
        t_.Set(name, [f](Component* c, const MethodArg& a) { (static_cast<T*>(c)->*f)(detail::ArgBool(a)); });
        return *this;
    }
    MethodRegistry& Add(const std::string& name, void (T::*f)(const std::string&)) {
        t_.Set(name,
               [f](Component* c, const MethodArg& a) { (static_cast<T*>(c)->*f)(detail::ArgString(a)); });
        return *this;
    }
    MethodRegistry& Add(const std::string& name, void (T::*f)(std::string)) {
        t_.Set(name,
               [f](Component* c, const MethodArg& a) { (static_cast<T*>(c)->*f)(detail::ArgString(a)); });
        return *this;
    }

private:
    MethodTable& t_;
};

}  // namespace qv
