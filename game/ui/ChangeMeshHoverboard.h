#pragma once
// Makes a board model look like the chosen hoverboard: each time its object
// becomes active, the parent object's mesh and material become those of the
// record whose id is Modules::codeSkisUse.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace qv {

class Material;
class Mesh;

struct SetupMeshHoverboard {
    std::string id;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;

    SetupMeshHoverboard(std::string idValue, std::shared_ptr<Mesh> meshValue,
                        std::shared_ptr<Material> materialValue)
        : id(std::move(idValue)), mesh(std::move(meshValue)), material(std::move(materialValue)) {}
};

class ChangeMeshHoverboard : public Component {
    QV_COMPONENT(ChangeMeshHoverboard)
public:
    std::vector<SetupMeshHoverboard> listHoverboard;

    void OnEnable() override;
};

}  // namespace qv
