#pragma once
// The interface's shared state in one runtime: where its content lives, the default font and
// atlas, pictures by resource path, the interface sound volume and the sound player that
// button sounds go through, and the touch being dispatched right now.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/render/Texture.h"

namespace engine {

class Runtime;
class UIFont;
class UIAtlas;
class UICamera;
class UIRoot;
struct UITouch;

class UISystem : public Subsystem {
public:
    explicit UISystem(Runtime& runtime);
    ~UISystem() override;

    // The content folder (fonts in ui/fonts/, the atlas description ui/atlas.json).
    std::string contentFolder;
    // The volume of interface sounds, 0 to 1, applied on top of each sound's own volume.
    float soundVolume = 1.0f;
    // Plays an interface sound by clip name at a volume; set by whoever owns audio.
    std::function<void(const std::string& clip, float volume)> soundPlayer;
    // Plays a clip at volume x soundVolume; false when nothing is played (silent or no player).
    bool PlaySound(const std::string& clip, float volume = 1.0f);

    // DejaVu Sans from the content folder, loaded on first use. None, with a clear log error
    // naming the missing file, when it is not there.
    std::shared_ptr<UIFont> defaultFont();
    // The atlas generated from ui/atlas.json, made on first use (none, logged, when missing).
    std::shared_ptr<UIAtlas> defaultAtlas();
    // Loads the font and atlas now and reports what is missing (for start-up).
    bool CheckContent();

    // A picture by resource path: registered ones first, then a file under the content
    // folder (the path as given, or with ".png"). None, logged once, when missing.
    std::shared_ptr<Texture> LoadTexture(const std::string& resourcePath);
    void RegisterTexture(const std::string& resourcePath, std::shared_ptr<Texture> texture);
    // Lets go of pictures read from files that no widget holds any more; they are read again
    // when next asked for. Registered pictures stay.
    void ReleaseUnused() override;

    // The touch whose notification is being delivered (set only during a delivery).
    UITouch* currentTouch = nullptr;
    UICamera* currentCamera = nullptr;
    std::vector<UICamera*> cameras;
    // Every enabled root of an active object, in the order the roots were made.
    std::vector<UIRoot*> roots;

private:
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIAtlas> atlas_;
    bool fontTried_ = false, atlasTried_ = false;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::set<std::string> registered_;
};

}  // namespace engine
