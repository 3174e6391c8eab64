#pragma once
// A picture stretched over the widget.
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"
#include "engine/ui/UIWidget.h"

namespace engine {

class UITexture : public UIWidget {
public:
    std::shared_ptr<Texture> mainTexture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height of the texture shown (y from the top)

    void MakePixelPerfect();

    void Fill(UIGeometry& out) override;
};

}  // namespace engine
