#pragma once
// One field list per component serves cloning (reference remapping), loading
// scene data and inspection in tests. A component writes
//   template <class V> void Reflect(V& v) { v("speed", speed)("target", target); }
// and the engine walks it with a FieldVisitor.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace qv {

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Field(const char*, bool&) {}
    virtual void Field(const char*, int&) {}
    virtual void Field(const char*, float&) {}
    virtual void Field(const char*, double&) {}
    virtual void Field(const char*, std::string&) {}
    virtual void Field(const char*, Vector2&) {}
    virtual void Field(const char*, Vector3&) {}
    virtual void Field(const char*, Quaternion&) {}
    virtual void Field(const char*, Color&) {}
    virtual void Field(const char*, RefBase&) {}
    // Called before the elements of a list; a loader may resize it by changing n.
    virtual void List(const char*, size_t& n) { (void)n; }
    int index = -1;  // element index while walking a list, else -1
};

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};

class FieldSink {
public:
    explicit FieldSink(FieldVisitor& v) : v_(v) {}
    template <class T>
    FieldSink& operator()(const char* name, T& value) {
        Visit(name, value);
        return *this;
    }

private:
    template <class T>
    void Visit(const char* name, T& value) {
        if constexpr (std::is_base_of_v<RefBase, T>) {
            v_.Field(name, static_cast<RefBase&>(value));
        } else if constexpr (std::is_enum_v<T>) {
            int i = static_cast<int>(value);
            v_.Field(name, i);
            value = static_cast<T>(i);
        } else if constexpr (IsStdVector<T>::value) {
            size_t n = value.size();
            v_.List(name, n);
            if constexpr (std::is_default_constructible_v<typename T::value_type>)
                if (n != value.size()) value.resize(n);
            int saved = v_.index;
            for (size_t i = 0; i < value.size(); ++i) {
                v_.index = static_cast<int>(i);
                if constexpr (std::is_same_v<typename T::value_type, bool>) {
                    bool b = value[i];
                    v_.Field(name, b);
                    value[i] = b;
                } else {
                    Visit(name, value[i]);
                }
            }
            v_.index = saved;
        } else if constexpr (requires(FieldVisitor& fv, const char* n, T& t) { fv.Field(n, t); }) {
            v_.Field(name, value);
        } else if constexpr (requires(T& t, FieldSink& s) { t.Reflect(s); }) {
            value.Reflect(*this);
        }
        // Other types are not visible to reflection.
    }
    FieldVisitor& v_;
};

}  // namespace qv
