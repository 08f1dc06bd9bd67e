#pragma once

// A process-wide list of callbacks. A raise calls every callback in subscription order, before the
// raiser goes on. Add and remove replace the list as a whole, so a raise under way keeps the list it
// started with: a handler may unsubscribe itself, or subscribe another, without disturbing the raise.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class StaticEvent {
public:
    using Callback = std::function<void(Args...)>;

    // `owner` identifies the subscription for remove(); one owner may hold one callback per event.
    void add(const void* owner, Callback callback) {
        auto next = std::make_shared<List>(*list_);
        next->push_back({owner, std::move(callback)});
        list_ = std::move(next);
    }

    void remove(const void* owner) {
        auto next = std::make_shared<List>(*list_);
        std::erase_if(*next, [owner](const Entry& e) { return e.owner == owner; });
        list_ = std::move(next);
    }

    void raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = list_;
        for (const Entry& e : *snapshot) e.callback(args...);
    }

    void clear() { list_ = std::make_shared<List>(); }
    size_t size() const { return list_->size(); }
    bool empty() const { return list_->empty(); }

private:
    struct Entry {
        const void* owner;
        Callback callback;
    };
    using List = std::vector<Entry>;
    std::shared_ptr<const List> list_ = std::make_shared<List>();
};

}  // namespace engine
