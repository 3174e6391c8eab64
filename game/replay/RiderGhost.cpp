/*
 * Builds a see-through double of the player's drawn pieces and moves it along a recorded path of
 * part poses. Follow has to come first: it stores the path and the bike, makes a ghost transform
 * for each path part the rig has, and hangs mesh copies under them. From then on LateUpdate
 * derives the attempt clock from the bike's flags and hands the elapsed seconds to PoseAt, which
 * blends two recorded frames into the ghost parts. Some frames after a finish, the time difference
 * goes to the ride screen as text.
 */
#include "game/replay/RiderGhost.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/replay/RiderPose.h"
#include "game/riding/RideScreen.h"
#include "game/riding/bikeState.h"

namespace dirtline {

namespace {

// The part of the path a drawn piece of the rig moves with: itself or its nearest ancestor
// that the path names.
int PathPartOf(const engine::Transform& piece, const std::map<const engine::Transform*, int>& partIndex) {
    for (const engine::Transform* t = &piece; t; t = t->parent()) {
        // The walk starts at the piece itself, so the nearest named transform wins. -1 means
        // nothing up to the root is on the path, and Follow then leaves the piece out.
        auto it = partIndex.find(t);
        if (it != partIndex.end()) return it->second;
    }
    return -1;
}

std::shared_ptr<engine::Material> GhostMaterial(const std::shared_ptr<engine::Material>& source,
                                                std::map<const engine::Material*, std::shared_ptr<engine::Material>>& made) {
    // Keyed by source material, so pieces that share a material share one ghost clone and the
    // alpha is scaled once: a source at 0.8 gives 0.8 * 0.35 = 0.28. A null source gets an entry
    // of its own, a plain material.
    auto& m = made[source.get()];
    if (!m) {
        m = source ? source->Clone() : std::make_shared<engine::Material>();
        m->name = "Ghost/" + (source ? source->name : std::string("plain"));
        glm::vec4 c = m->color();
        c.w *= RiderGhost::kAlpha;
        m->SetColor(c);
        m->transparent = true;
    }
    return m;
}

}  // namespace

std::string RiderGhost::GainText(double runTime, double bestTime) {
    const double gain = runTime - bestTime;
    char text[48];
    // Rounded to hundredths; a tie reads as one.
    const long hundredths = std::lround(std::abs(gain) * 100.0);
    // The sign comes from gain and the digits from the absolute value, because 42 / 100 is 0 and
    // would lose the minus. A run of 41.58 against 42.00 gives 42 hundredths and "-0.42 s on your
    // best".
    std::snprintf(text, sizeof text, "%s%ld.%02ld s on your best", hundredths == 0 ? "" : gain < 0 ? "-" : "+",
                  hundredths / 100, hundredths % 100);
    return text;
}

void RiderGhost::Follow(std::shared_ptr<const RiderPath> path, double bestTime, engine::GameObject& player) {
    path_ = std::move(path);
    bestTime_ = bestTime;
    player_ = &player;
    bike_ = player.GetComponent<bikeState>();
    engine::Runtime& rt = runtime();
    std::map<const engine::Transform*, int> partIndex;
    std::vector<engine::Transform*> rigParts;
    for (size_t i = 0; i < path_->parts.size(); ++i) {
        engine::Transform* rigPart = RiderPose::FindPart(player.transform(), path_->parts[i]);
        rigParts.push_back(rigPart);
        engine::Transform* ghostPart = nullptr;
        if (rigPart) {
            partIndex[rigPart] = static_cast<int>(i);
            ghostPart = &rt.CreateObject("Ghost " + path_->parts[i], &transform())->transform();
            ghostPart->SetPositionAndRotation(rigPart->position(), rigPart->rotation());
        }
        // Pushed even when null, so that parts_, rigParts and the path's parts keep the same
        // index; PoseAt reads the recorded poses by that index.
        parts_.push_back(ghostPart);
    }
    // Every drawn piece of the rig, copied under the ghost part it moves with, where it sits
    // relative to that part now.
    std::map<const engine::Material*, std::shared_ptr<engine::Material>> materials;
    for (engine::MeshRenderer* renderer : player.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::Transform& piece = renderer->transform();
        const auto* filter = renderer->gameObject().GetComponent<engine::MeshFilter>();
        const int part = PathPartOf(piece, partIndex);
        if (!filter || !filter->sharedMesh || part < 0) continue;
        const engine::Transform& bone = *rigParts[static_cast<size_t>(part)];
        // The inverse rotation turns world offsets into the bone's own axes. With the bone turned
        // 90 degrees about z, a piece at world offset (0, 1, 0) gets the local position (1, 0, 0).
        const glm::quat toBone = glm::inverse(bone.rotation());
        engine::GameObject* copy = rt.CreateObject("Ghost " + renderer->gameObject().name,
                                                   parts_[static_cast<size_t>(part)]);
        copy->transform().SetLocalPosition(toBone * (piece.position() - bone.position()));
        copy->transform().SetLocalRotation(toBone * piece.rotation());
        // Only position and rotation are set on the ghost parts, so the copy has to carry the
        // piece's whole world scale itself.
        copy->transform().SetLocalScale(piece.lossyScale());
        copy->AddComponent<engine::MeshFilter>(filter->sharedMesh);
        auto* drawn = copy->AddComponent<engine::MeshRenderer>(GhostMaterial(
            renderer->sharedMaterials.empty() ? nullptr : renderer->sharedMaterials[0], materials));
        for (size_t s = 1; s < renderer->sharedMaterials.size(); ++s)
            drawn->sharedMaterials.push_back(GhostMaterial(renderer->sharedMaterials[s], materials));
    }
    PoseAt(0.0);
}

bool RiderGhost::visible() const { return gameObject().activeSelf() && !parts_.empty(); }

// Times outside the recording hold its first or last frame. The search needs path.times in rising
// order.
void RiderGhost::PoseAt(double seconds) {
    ghostTime_ = seconds;
    const RiderPath& path = *path_;
    if (path.empty()) return;
    // The last frame at or before the time asked, then a blend towards the next.
    size_t lo = 0, hi = path.frameCount() - 1;
    if (seconds <= path.times[0]) {
        hi = 0;
    } else if (seconds >= path.times[hi]) {
        lo = hi;
    } else {
        // Keeps times[lo] <= seconds < times[hi] until the two are neighbours. For times 0, 0.1,
        // 0.2, 0.3 and 0.25 asked, mid is 1, then 2, and both move lo; the result is frames 2 and
        // 3 with k = 0.5.
        while (hi - lo > 1) {
            const size_t mid = (lo + hi) / 2;
            (path.times[mid] <= seconds ? lo : hi) = mid;
        }
    }
    const float span = path.times[hi] - path.times[lo];
    // k stays 0 at either end of the path and when two frames share a time, which would otherwise
    // divide by zero.
    const float k = hi == lo || span <= 0.0f ? 0.0f : static_cast<float>((seconds - path.times[lo]) / span);
    const PartPose* a = path.Frame(lo);
    const PartPose* b = path.Frame(hi);
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (!parts_[i]) continue;
        parts_[i]->SetPositionAndRotation(glm::mix(a[i].position, b[i].position, k),
                                          glm::slerp(a[i].rotation, b[i].rotation, k));
    }
}

void RiderGhost::LateUpdate() {
    if (!path_ || !bike_) return;
    const double now = engine::Time::timeExact;
    // The ghost sets off with the rider's first pump, and again after every restart.
    if (bike_->isActive && !wasActive_) {
        attemptStart_ = now;
        finishSeen_ = false;
    }
    // Updated after the test above, so only the change from inactive to active restarts the clock.
    wasActive_ = bike_->isActive;
    if (!bike_->hasFinishedLevel) finishSeen_ = false;
    PoseAt(bike_->isActive || finishSeen_ ? now - attemptStart_ : 0.0);
    if (bike_->hasFinishedLevel && !finishSeen_) {
        finishSeen_ = true;
        // The finish frame counts as 0, so the message is due on the third frame after it. The
        // test is for equality and the counter keeps rising, so it passes once per finish.
        framesSinceFinish_ = 0;
        finishTime_ = now - attemptStart_;
    } else if (finishSeen_) {
        ++framesSinceFinish_;
    }
    // Said once the finish has cleared the run's messages from the top text (two frames on).
    if (finishSeen_ && framesSinceFinish_ == kSayAfterFrames && !bike_->hasCrashed) {
        // Kept even when there is no screen to show it.
        lastMessage = GainText(finishTime_, bestTime_);
        if (engine::GameObject* ui = runtime().Find("UI Root"))
            if (auto* screen = ui->GetComponent<RideScreen>()) screen->TopTextTweenIn(lastMessage, kMessageDelay);
    }
}

}  // namespace dirtline
