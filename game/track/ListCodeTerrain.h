#pragma once
#include <string>
#include <utility>
#include <vector>

namespace qv {

// A scene's sequence of segment codes.
struct ListCodeTerrain {
    ListCodeTerrain() = default;
    explicit ListCodeTerrain(std::vector<std::string> list) : listTerrain(std::move(list)) {}
    std::vector<std::string> listTerrain;

    template <class V>
    void Reflect(V& v) {
        v("listTerrain", listTerrain);
    }
};

}  // namespace qv
