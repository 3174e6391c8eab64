#pragma once
// An overlay that shows "SAVE", "LOAD" or "DELETE" with a spinning, pulsing icon while a
// cloud operation runs. One lives at a time, across scene changes.
#include "engine/core/Engine.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"

namespace CorvidUtilities::CloudSave {

class CorvidCloudStatusDisplay : public engine::Component {
public:
    static inline CorvidCloudStatusDisplay* _instance = nullptr;

    float rotationSpeed = 180.0f;  // degrees per second about the view axis
    float blinkSpeed = 4.0f;       // radians of the pulse per second
    engine::UILabel* text = nullptr;
    engine::UIPanel* canvasGroup = nullptr;
    engine::UISprite* icon = nullptr;
    bool _active = false;

    void Show(const std::string& message);
    void Hide(bool success);
    void OnGameDataSaveStart() { Show("SAVE"); }
    void OnGameDataLoadStart() { Show("LOAD"); }
    void OnGameDataDeleteStart() { Show("DELETE"); }

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    int subscriptions_[6] = {};
    bool subscribed_ = false;
};

}  // namespace CorvidUtilities::CloudSave
