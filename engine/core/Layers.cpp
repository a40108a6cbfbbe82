/*
 * Maps layer numbers to names and back through one table of 32 slots that can be changed at run
 * time, and turns a name into a bit mask.
 */
#include "engine/core/Layers.h"

#include <array>

namespace qv {

// Built on first use, so it is ready even for callers running during static initialisation.
static std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> n;
        // Slots not named here, such as 3, 6 and 7, stay empty strings.
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Kesh-Terrain";
        n[9] = "Kesh-Barrier";
        n[10] = "Kesh-Hero";
        n[11] = "Kesh-Night";
        n[12] = "Kesh-Item";
        n[13] = "Thumbnail";
        return n;
    }();
    return names;
}

int Layers::NameToLayer(const std::string& name) {
    auto& n = Names();
    // An empty name must not match the unnamed slots. With duplicate names the lowest slot wins.
    for (int i = 0; i < Count; ++i)
        if (!name.empty() && n[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= Count) return empty;
    return Names()[layer];
}

void Layers::Define(int layer, const std::string& name) {
    if (layer >= 0 && layer < Count) Names()[layer] = name;
}

int Layers::GetMask(const std::string& name) {
    int l = NameToLayer(name);
    // "UI" is slot 5, so its mask is 1 << 5 = 32.
    return l < 0 ? 0 : (1 << l);
}

}  // namespace qv
