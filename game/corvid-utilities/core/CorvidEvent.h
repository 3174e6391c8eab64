#pragma once
// A list of handlers raised together. Subscribing and unsubscribing are safe from any thread:
// each change copies the list, edits the copy and swaps it in with a compare-and-exchange,
// retrying when another change came in between. Raising reads one snapshot of the list, so a
// handler that unsubscribes (itself or another) during a raise does not disturb it.
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace CorvidUtilities::Core {

template <class... Args>
class CorvidEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Id = int;

    Id Subscribe(Handler handler) {
        Id id = nextId_.fetch_add(1) + 1;
        Change([&](List& list) { list.emplace_back(id, handler); });
        return id;
    }
    void Unsubscribe(Id id) {
        Change([&](List& list) { std::erase_if(list, [id](const auto& entry) { return entry.first == id; }); });
    }
    void Clear() {
        Change([](List& list) { list.clear(); });
    }
    bool empty() const { return handlers_.load()->empty(); }
    size_t size() const { return handlers_.load()->size(); }
    // Calls every handler subscribed when the raise began; without subscribers nothing happens.
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = handlers_.load();
        for (const auto& [id, handler] : *snapshot)
            if (handler) handler(args...);
    }

private:
    using List = std::vector<std::pair<Id, Handler>>;
    template <class Edit>
    void Change(Edit edit) {
        std::shared_ptr<const List> seen = handlers_.load();
        while (true) {
            auto next = std::make_shared<List>(*seen);
            edit(*next);
            std::shared_ptr<const List> replacement = std::move(next);
            if (handlers_.compare_exchange_weak(seen, replacement)) return;
        }
    }
    std::atomic<std::shared_ptr<const List>> handlers_{std::make_shared<const List>()};
    std::atomic<Id> nextId_{0};
};

}  // namespace CorvidUtilities::Core
