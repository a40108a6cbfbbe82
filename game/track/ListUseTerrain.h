#pragma once
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace qv {

class TerrainInformation;

// A scene's pooled segment instances, in the order of its code sequence; an
// entry is empty where no template had the code.
struct ListUseTerrain {
    ListUseTerrain() = default;
    explicit ListUseTerrain(std::vector<Ref<TerrainInformation>> list)
        : listTerrain(std::move(list)) {}
    std::vector<Ref<TerrainInformation>> listTerrain;

    template <class V>
    void Reflect(V& v) {
        v("listTerrain", listTerrain);
    }
};

}  // namespace qv
