/*
 * Drives the overlay from CorvidCloud's events: a start event shows its word, a finish event hides
 * the panel, and Update animates the icon only in between. Awake registers the single instance and
 * subscribes it, and OnDestroy undoes both.
 */
#include "game/corvid-utilities/cloudsave/CorvidCloudStatusDisplay.h"

#include <algorithm>
#include <cmath>

#include "game/corvid-utilities/cloudsave/CorvidCloud.h"

namespace CorvidUtilities::CloudSave {

void CorvidCloudStatusDisplay::Awake() {
    // A second copy destroys its own object and returns before subscribing, so subscribed_ stays
    // false and its OnDestroy leaves the events alone.
    if (_instance && !_instance->isDestroyed()) {
        runtime().Destroy(&gameObject());
        return;
    }
    _instance = this;
    runtime().DontDestroyOnLoad(&gameObject());
    subscriptions_[0] = CorvidCloud::GameDataSaveStart.Subscribe([this] { OnGameDataSaveStart(); });
    subscriptions_[1] = CorvidCloud::GameDataLoadStart.Subscribe([this] { OnGameDataLoadStart(); });
    subscriptions_[2] = CorvidCloud::GameDataDeleteStart.Subscribe([this] { OnGameDataDeleteStart(); });
    subscriptions_[3] = CorvidCloud::GameDataSaveFinish.Subscribe([this](bool ok) { Hide(ok); });
    subscriptions_[4] = CorvidCloud::GameDataLoadFinish.Subscribe([this](bool ok) { Hide(ok); });
    subscriptions_[5] = CorvidCloud::GameDataDeleteFinish.Subscribe([this](bool ok) { Hide(ok); });
    subscribed_ = true;
    Hide(true);
}

void CorvidCloudStatusDisplay::Show(const std::string& message) {
    _active = true;
    if (canvasGroup) canvasGroup->alpha = 1.0f;
    if (text) text->text = message;
    // The identity rotation makes each showing start with the icon upright.
    if (icon) icon->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void CorvidCloudStatusDisplay::Hide(bool /*success*/) {
    _active = false;
    if (canvasGroup) canvasGroup->alpha = 0.0f;
}

void CorvidCloudStatusDisplay::Update() {
    if (!_active || !icon) return;
    icon->transform().Rotate(glm::vec3(0.0f, 0.0f, 1.0f), rotationSpeed * engine::Time::deltaTime);
    // Half to full opacity; the upper half of each cycle stays full.
    float alpha = 0.5f + 0.5f * (std::sin(engine::Time::time * blinkSpeed) + 1.0f);
    // A sine of -1 gives 0.5, 0 gives 1.0 and 1 gives 1.5, which is capped at 1. With blinkSpeed 4
    // a cycle lasts about 1.57 seconds.
    icon->color = glm::vec4(1.0f, 1.0f, 1.0f, std::min(alpha, 1.0f));
}

void CorvidCloudStatusDisplay::OnDestroy() {
    if (subscribed_) {
        // The handlers capture this, so they must go before the object does. Each slot has to be
        // matched with the event it was filled from in Awake.
        CorvidCloud::GameDataSaveStart.Unsubscribe(subscriptions_[0]);
        CorvidCloud::GameDataLoadStart.Unsubscribe(subscriptions_[1]);
        CorvidCloud::GameDataDeleteStart.Unsubscribe(subscriptions_[2]);
        CorvidCloud::GameDataSaveFinish.Unsubscribe(subscriptions_[3]);
        CorvidCloud::GameDataLoadFinish.Unsubscribe(subscriptions_[4]);
        CorvidCloud::GameDataDeleteFinish.Unsubscribe(subscriptions_[5]);
        subscribed_ = false;
    }
    // Only the registered instance clears the pointer, so a destroyed duplicate does not
    // unregister the live one.
    if (_instance == this) _instance = nullptr;
}

}  // namespace CorvidUtilities::CloudSave
