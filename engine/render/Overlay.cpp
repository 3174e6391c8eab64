#include "engine/render/Overlay.h"

#include <algorithm>

namespace engine {

int Overlay::AddPainter(Painter painter, int order) {
    int id = nextId_++;
    painters_[id] = {order, std::move(painter)};
    return id;
}

void Overlay::RemovePainter(int id) { painters_.erase(id); }

OverlayDrawCall& Overlay::NewCall() {
    OverlayDrawCall& call = calls_.emplace_back();
    if (!spare_.empty()) {
        call.vertices = std::move(spare_.back());
        spare_.pop_back();
        call.vertices.clear();
    }
    return call;
}

const std::vector<OverlayDrawCall>& Overlay::Collect() {
    // Lists handed in whole by Draw are kept too, up to a bound, for the calls NewCall makes.
    constexpr size_t kKeptLists = 256;
    for (OverlayDrawCall& call : calls_)
        if (call.vertices.capacity() > 0 && spare_.size() < kKeptLists) spare_.push_back(std::move(call.vertices));
    calls_.clear();
    order_.clear();
    for (auto& [id, e] : painters_) order_.push_back({e.order, id});
    // Pairs of (order, id) are all different, so a plain sort gives the stable order.
    std::sort(order_.begin(), order_.end());
    for (auto& [o, id] : order_) {
        auto it = painters_.find(id);
        if (it == painters_.end()) continue;
        auto painter = it->second.painter;
        painter(*this);
    }
    return calls_;
}

}  // namespace engine
