#pragma once
// How a surface is drawn: the shader kind, named colours ("_Color" is the main one), a main
// texture, and whether it is see-through (drawn after the opaque scene, back to front).
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

class Material {
public:
    enum class Shader {
        Lit,     // lit by the directional light and the ambient light
        Unlit,   // colour times texture, no light
        Sky,     // a vertical gradient from "_HorizonColor" (bottom) to "_Color" (top), times the texture
    };

    explicit Material(std::string name = {}, Shader shader = Shader::Lit) : name(std::move(name)), shader(shader) {}
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    std::string name;
    Shader shader = Shader::Lit;
    std::shared_ptr<Texture> mainTexture;           // none: white
    glm::vec2 mainTextureScale{1.0f, 1.0f};
    bool transparent = false;                        // alpha blended, sorted by depth
    bool doubleSided = false;                        // draw back faces too
    int renderQueue = 0;                             // lower draws first among equals

    // Colour properties by name; a missing one reads as white.
    void SetColor(const std::string& property, const glm::vec4& value) { colors_[property] = value; }
    glm::vec4 GetColor(const std::string& property) const;
    bool HasProperty(const std::string& property) const { return colors_.count(property) != 0; }
    glm::vec4 color() const { return GetColor("_Color"); }
    void SetColor(const glm::vec4& value) { SetColor("_Color", value); }

private:
    std::map<std::string, glm::vec4> colors_;
};

}  // namespace engine
