#pragma once
// A picture stretched over the widget: a texture set directly or found by resource path.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"
#include "engine/ui/UIWidget.h"

namespace engine {

class UITexture : public UIWidget {
public:
    std::shared_ptr<Texture> mainTexture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height of the texture shown (y from the top)

    // Loads the picture at a resource path (see UISystem::LoadTexture); false when there is none.
    bool SetTexturePath(const std::string& resourcePath);
    const std::string& texturePath() const { return path_; }
    void MakePixelPerfect();

    void Fill(UIGeometry& out) override;

private:
    std::string path_;
};

}  // namespace engine
