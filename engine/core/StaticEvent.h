#pragma once

// A list of callbacks; the game keeps its events in its state, one per runtime. A raise calls every
// callback in subscription order, before the raiser goes on. Add and remove replace the list as a
// whole, so a raise under way keeps the list it started with: a handler may unsubscribe itself, or
// subscribe another, without disturbing the raise.
//
// Anyone may subscribe, but only the owner named in the type may raise: a click on the pause button
// or a run's finish is then something that happened, never something another class made up.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A subscription that ends itself when its holder goes: a behaviour keeps its subscriptions as
// members, and no OnDestroy needs a hand-written list of unsubscribe calls. Move-only.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}
    Subscription(Subscription&& other) noexcept : end_(std::exchange(other.end_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            end_ = std::exchange(other.end_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    // Ends it now; later calls do nothing.
    void reset() {
        if (auto end = std::exchange(end_, {}))
            end();
    }
    bool active() const { return bool(end_); }

private:
    std::function<void()> end_;
};

template <class Owner, class... Args>
class StaticEvent {
public:
    using Callback = std::function<void(Args...)>;

    // `owner` identifies the subscription for remove(); one owner may hold one callback per event.
    void add(const void* owner, Callback callback) {
        auto next = std::make_shared<List>(*list_);
        next->push_back({owner, std::move(callback)});
        list_ = std::move(next);
    }

    // Subscribes `callback` for as long as the returned subscription lives.
    [[nodiscard]] Subscription subscribe(Callback callback) {
        auto key = std::make_shared<char>();  // a unique owner for this one subscription
        add(key.get(), std::move(callback));
        return Subscription([this, key] { remove(key.get()); });
    }

    void remove(const void* owner) {
        auto next = std::make_shared<List>(*list_);
        std::erase_if(*next, [owner](const Entry& e) { return e.owner == owner; });
        list_ = std::move(next);
    }

    void clear() { list_ = std::make_shared<List>(); }
    size_t size() const { return list_->size(); }
    bool empty() const { return list_->empty(); }

private:
    friend Owner;

    void raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = list_;
        for (const Entry& e : *snapshot)
            e.callback(args...);
    }

    struct Entry {
        const void* owner;
        Callback callback;
    };
    using List = std::vector<Entry>;
    std::shared_ptr<const List> list_ = std::make_shared<List>();
};

}  // namespace engine
