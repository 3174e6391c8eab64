#pragma once
// Playing the interface without a pointer. The arrow keys or the gamepad's D-pad move a focus
// between the things a tap could reach right now, and Enter, Space or the gamepad's A press the
// focused one as a tap does (OnPress down, then OnPress up and OnClick). Only what a tap could
// reach takes the focus: a button switched off, see-through, off screen or covered by another
// touch area cannot be focused or pressed, so an overlay shuts out what lies under it. A press
// counts only when its key went down while the focus was shown, so a key that was already held
// when a panel came up does not press it on release.
// Keys come from the input frame, so scripted and recorded runs drive it as a player does. The
// focus is framed on screen once the keys are used (a touch hides the frame again). Until the player moves it, the focus rests on the preferred target
// when it can take it, else on the first target in reading order.
#include <array>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Subsystem.h"
#include "engine/ui/UIRoot.h"

namespace engine {

class GameObject;
class Overlay;
class Runtime;
class UICamera;

class UINavigation : public Subsystem {
public:
    explicit UINavigation(Runtime& runtime);
    ~UINavigation() override;
    UINavigation(const UINavigation&) = delete;
    UINavigation& operator=(const UINavigation&) = delete;

    // Whether keys drive the interface now; when empty, always. A screen whose keys also play
    // the game passes them to the interface only while its panels are up. Cleared when a scene
    // is unloaded.
    std::function<bool()> takesKeys;

    glm::vec4 frameColor{1.0f, 0.6666667f, 0.0f, 1.0f};
    float frameThickness = 4.0f;  // pixels
    float frameGap = 5.0f;        // pixels between the target's box and the frame

    struct Target {
        GameObject* object = nullptr;
        glm::vec2 centre{0.0f};                  // screen pixels, y down
        std::array<glm::vec2, 4> corners{};      // the touch box on the screen
    };
    // Everything that can take the focus now, in reading order: top to bottom, then left to right.
    std::vector<Target> Targets() const;
    bool CanFocus(const GameObject* object) const;

    // The focus rests here, when it can, until the player moves it.
    void Prefer(GameObject* object);
    GameObject* preferred() const { return preferred_; }
    // The focused object, or none (keys off, or nothing to focus).
    GameObject* focused() const { return focused_; }
    // Whether the frame around the focus is drawn.
    bool framed() const { return framed_; }
    // Moves the focus to an object that can take it; false otherwise.
    bool Focus(GameObject* object);
    // Presses an object as a tap would; false, and nothing happens, when it cannot be focused.
    bool Press(GameObject* object);

    // Called by the UI cameras in their update; the first call of a frame does the work.
    void Step(UICamera& camera);
    void SceneUnloading() override;

private:
    enum class Move { None, Up, Down, Left, Right };
    const Target* Find(const std::vector<Target>& targets, const GameObject* object) const;
    const Target* Default(const std::vector<Target>& targets) const;
    const Target* Neighbour(const std::vector<Target>& targets, const Target& from, Move move) const;
    // Lets go of the armed target; among the targets of this moment, a click when asked.
    void Release(const std::vector<Target>& targets, bool click);
    void Paint(Overlay& overlay) const;
    UICamera* Camera() const;
    // The targets as last gathered while nothing they were found from has changed since (the
    // runtime's structure, the screen, the roots' settings and every watched field and pose);
    // gathered again otherwise.
    const std::vector<Target>& CurrentTargets() const;
    std::vector<Target> GatherTargets(std::vector<UIRoot::HitWatch>* watch) const;
    struct RootSettings {
        const UIRoot* root = nullptr;
        int manualWidth = 0, manualHeight = 0, paintOrder = 0;
        bool fitWidth = false, fitHeight = false;
        bool operator==(const RootSettings&) const = default;
    };
    static RootSettings SettingsOf(const UIRoot& root);
    struct Gathered {
        bool valid = false;
        const UICamera* camera = nullptr;
        uint64_t structure = 0;
        int screenWidth = 0, screenHeight = 0;
        std::vector<RootSettings> roots;
        std::vector<UIRoot::HitWatch> watch;
        std::vector<Target> targets;
    };
    bool StillHolds(const Gathered& g) const;

    Runtime& runtime_;
    int painter_ = 0;
    int lastFrame_ = -1;
    GameObject* preferred_ = nullptr;
    GameObject* focused_ = nullptr;
    bool playerMoved_ = false;
    GameObject* armed_ = nullptr;  // pressed by a key that is still down
    bool framed_ = false;
    bool keysUsed_ = false;
    std::array<glm::vec2, 4> focusCorners_{};
    mutable Gathered gathered_;
    std::vector<Target> stepTargets_;
};

}  // namespace engine
