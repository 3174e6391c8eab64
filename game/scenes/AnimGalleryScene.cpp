/*
 * Plays the rider's clips one after another in an endless tour and shows each clip's name on a
 * label. BuildAnimGalleryScene sets up the rig, ground, light, camera and label, then hands the
 * rig's animation player and the label to the gallery. Start launches Tour, which names each step
 * through Show, starts the clip and waits for a time mostly taken from the clip's length.
 * RidingPose and Scrub control the lean that the tricks and the skid return to or play over.
 */
#include "game/scenes/AnimGalleryScene.h"

#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Resources.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "game/scenes/PlayerRig.h"

namespace dirtline {

namespace {

constexpr float kLeaningSpeed = 0.00001f;  // frozen; its pose is chosen by normalised time
// 31 / 62 is 0.5, the middle of the clip, halfway between the two ends that Scrub visits.
constexpr float kLevelLean = 31.0f / 62.0f;

// These tricks get two passes of a "_middle" clip in the tour; the others go from start to end
// with a short hold.
bool Loopable(const std::string& trick) {
    return trick == "barspin" || trick == "tailwhip" || trick == "decade" || trick == "bikeflip";
}

}  // namespace

// Base names only: the tour appends "_start", "_end" and, for loopable tricks, "_middle", so a new
// entry needs clips under those names.
const std::vector<std::string>& AnimGallery::TrickNames() {
    static const std::vector<std::string> names = {
        "turndown", "motowhip", "onefootcan", "nofootcan", "table",   "onehandtable", "nothing", "supermanseat", "toboggan",
        "cliffhanger", "oldschool", "suicide", "xup",     "barspin", "tailwhip",     "decade",  "bikeflip"};
    return names;
}

// Tour uses the animation player without checking it, so it is not started when there is none.
void AnimGallery::Start() {
    if (!animation) {
        LogError("no animation player to show");
        return;
    }
    StartSequence("Tour", Tour());
}

// The label is optional; the log line and the counter work without it.
void AnimGallery::Show(const std::string& clip) {
    showing = clip;
    ++shown;
    if (label) label->text = clip;
    LogInfo("frame " + std::to_string(engine::Time::frameCount) + ": " + clip);
}

// With the speed close to zero the clip stays at the time set here, so the pose holds until Scrub
// or another clip changes it.
void AnimGallery::RidingPose() {
    animation->CrossFade("Leaning", 0.2f);
    if (auto* lean = animation->State("Leaning")) {
        lean->speed = kLeaningSpeed;
        lean->SetNormalizedTime(kLevelLean);
    }
}

// Needs a "Leaning" state, which RidingPose has set up beforehand. With zero seconds the loop is
// skipped and only the level pose is set.
engine::Sequence AnimGallery::Scrub(float seconds) {
    // Nose down to nose up and back, as the lean follows the bike's pitch.
    float t = 0.0f;
    while (t < seconds) {
        float u = t / seconds;
        // Runs from 0 up to 1 and back: u = 0.25 gives 0.5, u = 0.5 gives 1 and u = 0.75 gives 0.5
        // again.
        float n = u < 0.5f ? u * 2.0f : 2.0f - u * 2.0f;
        animation->State("Leaning")->SetNormalizedTime(n);
        co_await engine::NextFrame();
        t += engine::Time::deltaTime;
    }
    // The loop ends near 0, one extreme of the lean, so the level pose is put back.
    animation->State("Leaning")->SetNormalizedTime(kLevelLean);
}

engine::Sequence AnimGallery::Tour() {
    for (;;) {
        // Before the run: idle, then hopping on and the first pedal stroke.
        animation->Stop();
        animation->Play("Idle");
        animation->State("Idle")->speed = 0.8f;
        Show("Idle");
        // The length is divided by the playback speed to get real time: a 2 second clip at 0.8
        // lasts 2.5 seconds.
        co_await engine::Seconds(animation->State("Idle")->length() / 0.8f);
        Show("Idle_Barspin");
        animation->State("Idle_Barspin")->speed = 0.8f;
        // "Idle" has not been stopped, so this clip is blended in over it.
        animation->Blend("Idle_Barspin", 50.0f, 0.75f);
        co_await engine::Seconds(animation->State("Idle_Barspin")->length() / 0.8f + pause);
        Show("Idle_Hopon");
        animation->Stop();
        animation->Play("Idle_Hopon");
        animation->State("Idle_Hopon")->speed = 1.4f;
        // The first pedal stroke comes in part way through the hop, as the riding code times it.
        co_await engine::Seconds(0.7f * animation->State("Idle_Hopon")->length() / 1.9f);
        Show("pedal");
        engine::AnimationState* pedal = animation->CrossFadeQueued("pedal", 0.2f, engine::QueueMode::PlayNow);
        co_await engine::Seconds(pedal ? pedal->length() + pause : pause);

        // Riding: the lean across its range.
        Show("Leaning");
        RidingPose();
        co_await Scrub(3.0f);
        co_await engine::Seconds(pause);

        // Every trick as the trick code plays it: start, middle passes, end.
        for (const std::string& trick : TrickNames()) {
            Show(trick + "_start");
            engine::AnimationState* s = animation->CrossFadeQueued(trick + "_start", 0.1f, engine::QueueMode::PlayNow);
            // Without a state the tour waits a fixed time instead and carries on, with the name
            // still on the label.
            co_await engine::Seconds(s ? s->length() : 0.5f);
            if (Loopable(trick)) {
                for (int pass = 0; pass < 2; ++pass) {
                    Show(trick + "_middle");
                    // The near-zero fade joins the passes without a visible blend; the end clip of
                    // a loopable trick uses the same value, while a held trick fades over 0.1
                    // seconds.
                    engine::AnimationState* m =
                        animation->CrossFadeQueued(trick + "_middle", 0.00001f, engine::QueueMode::PlayNow);
                    co_await engine::Seconds(m ? m->length() : 0.5f);
                }
            } else {
                co_await engine::Seconds(0.35f);  // the held part of a held trick
            }
            Show(trick + "_end");
            engine::AnimationState* e = animation->CrossFadeQueued(trick + "_end", Loopable(trick) ? 0.00001f : 0.1f,
                                                                    engine::QueueMode::PlayNow);
            co_await engine::Seconds(e ? e->length() : 0.4f);
            // Goes back to the level lean so that the next trick starts from the riding pose, as
            // in the game's ride.
            RidingPose();
            co_await engine::Seconds(pause);
        }

        // The finish: the skid on its own layer over the lean.
        Show("skid");
        RidingPose();
        if (auto* skid = animation->State("skid")) {
            skid->speed = 2.0f;
            // A layer of its own lets the skid play while the lean stays active beneath it.
            skid->layer = 2;
            skid->weight = 1.0f;
            animation->Blend("skid", 1.0f, 0.3f);
            // At double speed a 1 second clip takes 0.5 seconds, and the extra second makes the
            // wait 1.5.
            co_await engine::Seconds(skid->length() / 2.0f + 1.0f);
            animation->Blend("skid", 0.0f, 0.3f);
            // Waits as long as the fade takes, so the clip is stopped only once it has faded out.
            // Stopping it by name leaves the lean running.
            co_await engine::Seconds(0.3f);
            animation->Stop("skid");
        }
        co_await engine::Seconds(pause);
    }
}

// Relies on the rig having a child "riderAndBike" that carries the Animation component.
void BuildAnimGalleryScene(engine::Runtime& runtime) {
    namespace P = engine::Primitives;
    engine::GameObject* player = BuildPlayerRig(runtime, {0.0f, kRigWheelRadius, 0.0f});

    auto* ground = runtime.CreateObject("Ground");
    // A box 0.3 high centred at -0.15 has its top at 0, where the wheels touch when the rig stands
    // one wheel radius up.
    ground->transform().SetPosition({0.0f, -0.15f, 0.6f});
    ground->AddComponent<engine::MeshFilter>(P::Box({9.0f, 0.3f, 3.0f}));
    ground->AddComponent<engine::MeshRenderer>(engine::Resources::Load<engine::Material>("Terrain/dirt"));

    auto* sun = runtime.CreateObject("Directional Light");
    sun->transform().SetEulerAngles({40, -35, 0});
    sun->AddComponent<engine::Light>();

    auto* cameraObject = runtime.CreateObject("Main Camera");
    cameraObject->transform().SetPosition({0.0f, 1.0f, -5.2f});
    cameraObject->transform().SetEulerAngles({4, 0, 0});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 27.0f;
    camera->skyMaterial = engine::Resources::Load<engine::Material>("woodland_sky");

    auto* uiRoot = runtime.CreateObject("UI Root");
    uiRoot->AddComponent<engine::UIRoot>();
    auto* labelObject = runtime.CreateObject("Clip Name", &uiRoot->transform());
    labelObject->transform().SetLocalPosition({0.0f, 300.0f, 0.0f});
    auto* label = labelObject->AddComponent<engine::UILabel>();
    label->fontSize = 40.0f;
    label->width = 1000.0f;
    label->height = 60.0f;
    label->effectStyle = engine::UILabel::Effect::Outline;

    auto* gallery = runtime.CreateObject("Anim Gallery")->AddComponent<AnimGallery>();
    gallery->animation = player->transform().Find("riderAndBike")->gameObject().GetComponent<engine::Animation>();
    // Leaves the starting of clips to the tour.
    gallery->animation->playAutomatically = false;
    gallery->label = label;
}

}  // namespace dirtline
