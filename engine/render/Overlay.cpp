#include "engine/render/Overlay.h"

#include <algorithm>

namespace engine {

int Overlay::AddPainter(Painter painter, int order) {
    int id = nextId_++;
    painters_[id] = {order, std::move(painter)};
    return id;
}

void Overlay::RemovePainter(int id) { painters_.erase(id); }

const std::vector<OverlayDrawCall>& Overlay::Collect() {
    calls_.clear();
    std::vector<std::pair<int, int>> order;  // (order, id)
    for (auto& [id, e] : painters_) order.push_back({e.order, id});
    std::stable_sort(order.begin(), order.end());
    for (auto& [o, id] : order) {
        auto it = painters_.find(id);
        if (it == painters_.end()) continue;
        auto painter = it->second.painter;
        painter(*this);
    }
    return calls_;
}

}  // namespace engine
