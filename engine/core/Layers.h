#pragma once
#include <string>

namespace qv {

// The named layer table shared by physics, rendering and the UI.
class Layers {
public:
    static constexpr int Count = 32;
    static int NameToLayer(const std::string& name);  // -1 when unknown
    static const std::string& LayerToName(int layer);
    static void Define(int layer, const std::string& name);
    static int GetMask(const std::string& name);      // 0 when unknown
    static int Default() { return 0; }
    static int UI() { return 5; }
};

}  // namespace qv
