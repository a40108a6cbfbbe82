#pragma once
// Layer masks from layer names, for queries: LayerMask::GetMask("Kesh-Terrain", "Kesh-Barrier").
#include <string>

#include "engine/core/Layers.h"

namespace qv {

struct LayerMask {
    template <class... Names>
    static int GetMask(const Names&... names) {
        return (0 | ... | Layers::GetMask(std::string(names)));
    }
    static int NameToLayer(const std::string& name) { return Layers::NameToLayer(name); }
    static const std::string& LayerToName(int layer) { return Layers::LayerToName(layer); }
};

}  // namespace qv
