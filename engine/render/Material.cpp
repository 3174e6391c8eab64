/*
 * Reads a named colour without inserting it, so HasProperty stays unchanged.
 */
#include "engine/render/Material.h"

namespace engine {

glm::vec4 Material::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? glm::vec4(1.0f) : it->second;
}

}  // namespace engine
