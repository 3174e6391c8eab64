#pragma once
// Casts a soft dark blob along its object's forward axis onto whatever lies in its volume:
// the cheap shadow under the rider. Turn it off and on with SetEnabled. The material's
// "_Color" alpha sets how dark the blob is and its texture the blob's shape (a soft round
// blob without one).
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Projector : public Component {
public:
    float nearClipPlane = 0.1f;
    float farClipPlane = 20.0f;
    float fieldOfView = 30.0f;     // when not orthographic
    bool orthographic = true;
    float orthographicSize = 1.0f; // half the height of the box
    float aspectRatio = 1.0f;
    std::shared_ptr<Material> material;

    // World to the projector's clip space (x, y in [-1, 1] inside the beam).
    glm::mat4 viewProjection() const;
    float strength() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool listed_ = false;
};

}  // namespace engine
