#include "app/RunReport.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/FileIO.h"
#include "game/progression/GameManager.h"
#include "game/progression/ProgressReport.h"
#include "game/progression/SceneFlow.h"
#include "game/progression/challengeController.h"
#include "game/riding/bikeController.h"
#include "game/riding/bikeState.h"
#include "game/tricks/ScoreController.h"
#include "game/tricks/ScoreReport.h"

namespace dirtline {

namespace {

// Times in the report count from the run's start and are kept to the microsecond, so a run
// reads the same whenever in the level's life it started (the clock's rounding differs).
double Micro(double seconds) { return std::round(seconds * 1.0e6) / 1.0e6; }

}  // namespace

void RunReport::Note(const char* kind, std::string detail) { events_.push_back({now_, kind, std::move(detail)}); }

void RunReport::BeginRun() {
    events_.clear();
    crashes_ = backflips_ = frontflips_ = 0;
    maxSpeed_ = 0.0f;
    airtime_ = 0.0;
    runStartTime_ = now_;
    runStartFrame_ = engine::Time::frameCount;
}

void RunReport::Sample(engine::Runtime& runtime) {
    now_ = engine::Time::timeExact;
    engine::GameObject* player = runtime.Find("2. Player");
    const bikeState* s = player ? player->GetComponent<bikeState>() : nullptr;
    if (!s) {
        havePlayer_ = false;
        return;
    }
    if (!havePlayer_) {
        // A new scene (or the first frame): take its state as the baseline.
        seen_ = Seen{};
        seen_.backflips = s->backflipsLogged;
        seen_.frontflips = s->frontflipsLogged;
        start_ = s->startPosition;
        havePlayer_ = true;
    }
    const bool airborne = s->fwInAir && s->bwInAir && s->fpInAir && s->bpInAir;
    if (s->isActive && !s->hasCrashed && airborne) airtime_ += engine::Time::deltaTime;

    // A report tells of the last run, from its first pump: what came before it is left out.
    if (s->isActive && !seen_.active) BeginRun(), Note("start");
    if (!s->isActive && seen_.active) Note("restart");
    // A take-off is confirmed 0.3 s into the air; it is dated when the last contact left.
    if (airborne && !seen_.airborne) airborneSince_ = now_;
    if (s->hasTakenOff() && !seen_.takenOff) events_.push_back({airborneSince_, "takeoff", {}});
    if (!s->hasTakenOff() && seen_.takenOff && !s->hasCrashed) Note("landing");
    for (int i = seen_.backflips; i < s->backflipsLogged; ++i) Note("flip", "back"), ++backflips_;
    for (int i = seen_.frontflips; i < s->frontflipsLogged; ++i) Note("flip", "front"), ++frontflips_;
    if (s->hasCrashed && !seen_.crashed) Note("crash"), ++crashes_;
    if (s->hasFinishedLevel && !seen_.finished) Note("finish");
    const bool grinding = s->isPegging || s->isIcepicking || s->isNosepicking;
    if (grinding && !seen_.grinding) Note("grind");
    const bool manualling = s->isManualling || s->isNoseManualling;
    if (manualling && !seen_.manualling) Note("manual");

    seen_.active = s->isActive;
    seen_.crashed = s->hasCrashed;
    seen_.finished = s->hasFinishedLevel;
    seen_.takenOff = s->hasTakenOff();
    seen_.airborne = airborne;
    seen_.grinding = grinding;
    seen_.manualling = manualling;
    seen_.backflips = s->backflipsLogged;
    seen_.frontflips = s->frontflipsLogged;

    position_ = player->transform().position();
    if (const auto* body = player->GetComponent<engine::Rigidbody>()) {
        velocity_ = body->velocity;
        pitchRate_ = glm::degrees(body->angularVelocity.z);
    }
    // The bike's nose along its right axis: its angle above the horizontal is the pitch.
    const glm::vec3 nose = player->transform().right();
    pitch_ = glm::degrees(std::atan2(nose.y, nose.x));
    if (const engine::Transform* model = player->transform().Find("riderAndBike")) yaw_ = model->localEulerAngles().y;
    attitude_ = {s->fwInAir, s->bwInAir, s->fpInAir, s->bpInAir, s->canTrick, s->isTricking, s->isSpinning,
                 grinding, manualling, s->isOnManualPad};
    if (s->isActive && !s->hasCrashed) maxSpeed_ = std::max(maxSpeed_, glm::length(velocity_));
    active_ = s->isActive;
    crashed_ = s->hasCrashed;
    finished_ = s->hasFinishedLevel;
}

namespace {

// The scenes entered, in order, and what the end of the last finished level decided.
nlohmann::json FlowJson(const engine::Runtime& runtime) {
    nlohmann::json flow = {{"scenes", nlohmann::json::array()}, {"endOfLevel", nullptr}};
    const SceneFlow* record = runtime.FindService<SceneFlow>();
    if (!record) return flow;
    flow["scenes"] = record->scenes;
    if (record->endOfLevel) {
        nlohmann::json end = {{"scene", record->endOfLevel->scene}, {"decision", record->endOfLevel->decision}};
        if (!record->endOfLevel->unlockName.empty()) end["unlock"] = record->endOfLevel->unlockName;
        flow["endOfLevel"] = std::move(end);
    }
    return flow;
}

}  // namespace

std::string RunReport::ToJson(const engine::Runtime& runtime) const {
    using json = nlohmann::json;
    auto vec = [](const glm::vec3& v) { return json::array({v.x, v.y, v.z}); };
    std::vector<Event> ordered = events_;
    std::stable_sort(ordered.begin(), ordered.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    json events = json::array();
    for (const Event& e : ordered) {
        json item = {{"time", Micro(e.time - runStartTime_)}, {"kind", e.kind}};
        if (!e.detail.empty()) item["detail"] = e.detail;
        events.push_back(std::move(item));
    }
    json doc = {
        {"frames", engine::Time::frameCount - runStartFrame_},
        {"seconds", Micro(engine::Time::timeExact - runStartTime_)},
        {"timeScale", engine::Time::timeScale},
        {"scene", runtime.activeSceneName()},
        {"player",
         {{"position", vec(position_)},
          {"velocity", vec(velocity_)},
          {"speed", glm::length(velocity_)},
          {"maxSpeed", maxSpeed_},
          {"distance", position_.x - start_.x},
          {"isActive", active_},
          {"hasCrashed", crashed_},
          {"hasFinishedLevel", finished_},
          {"crashes", crashes_},
          {"flips", {{"back", backflips_}, {"front", frontflips_}}},
          {"airtime", Micro(airtime_)},
          {"pitch", pitch_},
          {"pitchRate", pitchRate_},
          {"yaw", yaw_},
          {"contacts",
           {{"frontWheel", !attitude_.fwInAir}, {"backWheel", !attitude_.bwInAir},
            {"frontPeg", !attitude_.fpInAir}, {"backPeg", !attitude_.bpInAir}}},
          {"canTrick", attitude_.canTrick},
          {"isTricking", attitude_.isTricking},
          {"isSpinning", attitude_.isSpinning},
          {"grinding", attitude_.grinding},
          {"manualling", attitude_.manualling},
          {"onManualPad", attitude_.onManualPad}}},
        {"events", std::move(events)},
        {"flow", FlowJson(runtime)},
    };
    // The line scores and the challenge progress of the level being played, if there is one.
    engine::GameObject* player = runtime.Find("2. Player");
    const ScoreController* score = player ? player->GetComponent<ScoreController>() : nullptr;
    doc["score"] = ScoreReport::Build(score);
    // Only the lines of this run, which count their restarts from its start.
    if (score) {
        json lines = json::array();
        for (json& line : doc["score"]["lines"])
            if (line["run"] == score->runNumber) line["run"] = 0, lines.push_back(std::move(line));
        doc["score"]["lines"] = std::move(lines);
    }
    doc["progress"] = ProgressReport::Build(GameManager::Instance, player ? player->GetComponent<challengeController>() : nullptr);
    return doc.dump(2) + "\n";
}

bool RunReport::Write(const std::string& path, const engine::Runtime& runtime, std::string& error) const {
    return engine::FileIO::WriteWholeFileAtomic(path, ToJson(runtime), &error);
}

}  // namespace dirtline
