#pragma once
// Materials, textures and meshes by resource path ("Bike texs/bike_mat_1", "woodland_sky").
// Materials and textures come from content/materials.json (read on first use; textures are
// PNG files under content/ or made in code from a recipe); code can register more. A path
// that names nothing gives none and one logged warning, never a crash.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Subsystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class Runtime;

class Resources : public Subsystem {
public:
    explicit Resources(Runtime&) {}

    // The folder resource files are read from (content/ of the game by default).
    static inline std::string contentRoot = std::string(DIRTLINE_SOURCE_DIR) + "/content";
    // The file of material and texture descriptions, relative to contentRoot.
    static inline std::string materialsFile = "materials.json";

    std::shared_ptr<Material> LoadMaterial(const std::string& path);
    std::shared_ptr<Texture> LoadTexture(const std::string& path);
    std::shared_ptr<Mesh> LoadMesh(const std::string& path);
    void RegisterMaterial(const std::string& path, std::shared_ptr<Material> material);
    void RegisterTexture(const std::string& path, std::shared_ptr<Texture> texture);
    void RegisterMesh(const std::string& path, std::shared_ptr<Mesh> mesh);
    bool HasMaterial(const std::string& path);

    // The same on the running runtime's registry: Resources::Load<Material>("woodland_sky").
    template <class T> static std::shared_ptr<T> Load(const std::string& path);

private:
    void EnsureLoaded();
    void Missing(const std::string& kind, const std::string& path);

    bool loaded_ = false;
    std::map<std::string, std::shared_ptr<Material>> materials_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, std::shared_ptr<Mesh>> meshes_;
    std::map<std::string, bool> warned_;
};

template <> std::shared_ptr<Material> Resources::Load<Material>(const std::string& path);
template <> std::shared_ptr<Texture> Resources::Load<Texture>(const std::string& path);
template <> std::shared_ptr<Mesh> Resources::Load<Mesh>(const std::string& path);

}  // namespace engine
