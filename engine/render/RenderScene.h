#pragma once
// Everything there is to draw: the enabled renderers, cameras, lights and projectors, and
// the static batches. It holds no GPU state, so headless runs keep it (the null renderer)
// and tests can ask what would be drawn; the GL renderer reads it each frame.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Subsystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Runtime;
class GameObject;
class Renderer;
class Camera;
class Light;
class Projector;

// Static meshes that share a material and lie in the same cell of space, merged in world
// space into one mesh. The cells keep batches small enough to be culled when off screen.
struct StaticBatch {
    std::shared_ptr<Material> material;
    glm::ivec3 cell{0};
    std::vector<Renderer*> members;
    std::shared_ptr<Mesh> mesh;
    bool dirty = true;
};

class RenderScene : public Subsystem {
public:
    explicit RenderScene(Runtime&) {}
    ~RenderScene() override;  // the scene's lightmap slot goes with its runtime

    void Add(Renderer* r) { Insert(renderers_, r); }
    void Add(Camera* c) { Insert(cameras_, c); }
    void Add(Light* l) { Insert(lights_, l); }
    void Add(Projector* p) { Insert(projectors_, p); }
    void Remove(Renderer* r);
    void Remove(Camera* c) { Erase(cameras_, c); }
    void Remove(Light* l) { Erase(lights_, l); }
    void Remove(Projector* p) { Erase(projectors_, p); }

    const std::vector<Renderer*>& renderers() const { return renderers_; }
    // Enabled cameras in ascending depth (those of equal depth in the order they were enabled);
    // valid until the next call or a camera is enabled or disabled.
    const std::vector<Camera*>& cameras() const;
    Light* light() const { return lights_.empty() ? nullptr : lights_.front(); }
    const std::vector<Projector*>& projectors() const { return projectors_; }

    // Edge of the cells static batches are gathered in, in metres.
    static constexpr float kBatchCell = 40.0f;

    // Folds the static mesh renderers under root (its own included) into batches, one per
    // material; they are drawn by the batches from then on. Returns how many were folded.
    int CombineStatic(GameObject& root);
    // The batches, each rebuilt first if a member left since.
    std::vector<StaticBatch>& batches();

    void SceneUnloading() override;

private:
    template <class T> static void Insert(std::vector<T*>& v, T* x) {
        for (T* y : v)
            if (y == x) return;
        v.push_back(x);
    }
    template <class T> static void Erase(std::vector<T*>& v, T* x) {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == x) {
                v.erase(v.begin() + static_cast<long>(i));
                return;
            }
    }
    void Rebuild(StaticBatch& batch);

    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    mutable std::vector<Camera*> byDepth_;  // kept, so a frame makes no list
    std::vector<Light*> lights_;
    std::vector<Projector*> projectors_;
    std::vector<StaticBatch> batches_;
};

// The game's name for the operation.
struct StaticBatchingUtility {
    static int Combine(GameObject* root);
};

}  // namespace engine
