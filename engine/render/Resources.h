#pragma once
// Materials, textures and meshes by resource path ("Bike texs/bike_mat_1", "woodland_sky").
// Materials and textures come from content/materials.json (the list is read on first use;
// each entry is made when it is first asked for: textures are PNG files under content/ or
// made in code from a recipe); code can register more. A path that names nothing gives none
// and one logged warning, never a crash. ReleaseUnused lets go of what the list describes and
// no live object holds; it is made again when next asked for. Registered assets stay, since
// nothing could make them again.
#include <map>
#include <memory>
#include <set>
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

    // The folder resource files are read from; empty means the game's content folder.
    static inline std::string contentRoot;
    static std::string ContentRoot();
    // The file of material and texture descriptions, relative to contentRoot.
    static inline std::string materialsFile = "materials.json";

    std::shared_ptr<Material> LoadMaterial(const std::string& path);
    std::shared_ptr<Texture> LoadTexture(const std::string& path);
    void RegisterMaterial(const std::string& path, std::shared_ptr<Material> material);
    void RegisterTexture(const std::string& path, std::shared_ptr<Texture> texture);
    bool HasMaterial(const std::string& path);

    // The same on the running runtime's registry: Resources::Load<Material>("woodland_sky").
    template <class T> static std::shared_ptr<T> Load(const std::string& path);

    void ReleaseUnused() override;
    // How many assets are held right now (for tests and the log).
    size_t heldCount() const { return materials_.size() + textures_.size(); }

private:
    struct Description;  // the parsed material list
    void EnsureLoaded();
    std::shared_ptr<Texture> MakeDescribedTexture(const std::string& path);
    std::shared_ptr<Material> MakeDescribedMaterial(const std::string& path);
    std::shared_ptr<Texture> MakeTextureFromDescription(const std::string& path);
    std::shared_ptr<Material> MakeMaterialFromDescription(const std::string& path);
    void Missing(const std::string& kind, const std::string& path);

    bool loaded_ = false;
    std::shared_ptr<const Description> description_;
    std::map<std::string, std::shared_ptr<Material>> materials_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::set<std::string> registeredMaterials_, registeredTextures_;
    std::map<std::string, bool> warned_;
};

template <> std::shared_ptr<Material> Resources::Load<Material>(const std::string& path);
template <> std::shared_ptr<Texture> Resources::Load<Texture>(const std::string& path);

}  // namespace engine
