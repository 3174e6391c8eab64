#pragma once
// A perspective camera. It looks along its object's forward axis (+z) with +x to the right
// and +y up, through left-handed view and projection matrices.
//
// Screen points are pixels of the render target with the origin at the bottom left and
// y up; viewport points run from (0, 0) at the bottom left to (1, 1) at the top right. In
// both, z is the distance in front of the camera along its forward axis.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Ray.h"

namespace engine {

class Camera : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };
    enum class TransparencySortMode { Perspective, Orthographic };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Drawn behind everything when clearFlags is Skybox; the background colour without one.
    std::shared_ptr<Material> skyMaterial;
    // Perspective: transparent objects sort by distance from the camera; Orthographic: by
    // distance along the view axis.
    TransparencySortMode transparencySortMode = TransparencySortMode::Perspective;
    float depth = 0.0f;                              // cameras draw in ascending depth
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};          // normalised viewport: x, y, width, height
    uint32_t cullingMask = 0xffffffffu;              // layers drawn

    // The main camera: the enabled one on "Main Camera", else the first enabled one.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // The ray from the camera through a screen point (its z is ignored).
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec3& viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool listed_ = false;
};

}  // namespace engine
