#pragma once
// The 2D layer drawn over the scene each frame (the interface, on-screen controls, debug
// text). Painters registered here add draw calls when the renderer asks, just before it
// draws the overlay; headless runs can collect the same calls to check what would be shown.
// The calls' vertex lists keep their room from frame to frame: a painter that asks for its
// calls with NewCall fills lists that were already there, so a steady interface allocates
// nothing.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Subsystem.h"
#include "engine/render/Texture.h"

namespace engine {

class Runtime;

struct OverlayVertex {
    glm::vec2 position;  // pixels, origin at the top left, y down
    glm::vec2 uv;
    glm::vec4 color;     // multiplies the texture
};

struct OverlayDrawCall {
    std::shared_ptr<Texture> texture;       // none: plain colour
    std::vector<OverlayVertex> vertices;    // a triangle list
    std::optional<glm::vec4> clip;          // x, y, width, height in pixels
};

class Overlay : public Subsystem {
public:
    explicit Overlay(Runtime&) {}
    using Painter = std::function<void(Overlay&)>;

    // Painters run in ascending order (ties in the order added).
    int AddPainter(Painter painter, int order = 0);
    void RemovePainter(int id);
    void Draw(OverlayDrawCall call) { calls_.push_back(std::move(call)); }
    // An empty call at the end of the list (no texture, no clip, no vertices), its vertex list
    // reused from an earlier frame. The reference holds until the next NewCall or Draw.
    OverlayDrawCall& NewCall();
    // Clears the list, runs every painter, and returns what they drew.
    const std::vector<OverlayDrawCall>& Collect();
    const std::vector<OverlayDrawCall>& calls() const { return calls_; }

private:
    struct Entry {
        int order;
        Painter painter;
    };
    std::map<int, Entry> painters_;
    int nextId_ = 1;
    std::vector<OverlayDrawCall> calls_;
    std::vector<std::vector<OverlayVertex>> spare_;  // vertex lists of the last frame's calls
    std::vector<std::pair<int, int>> order_;         // (order, id) of the painters this frame
};

}  // namespace engine
