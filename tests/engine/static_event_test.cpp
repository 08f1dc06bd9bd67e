// Static events: subscription order, a raise under way keeping the list it started with while
// handlers subscribe and unsubscribe, and only the owner raising.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/StaticEvent.h"

namespace {

// The owner of every event in these tests, so the one class allowed to raise them.
struct Source {
    template <class... Args>
    static void raise(const engine::StaticEvent<Source, Args...>& event, std::type_identity_t<Args>... args) {
        event.raise(args...);
    }
};
template <class... Args>
using StaticEvent = engine::StaticEvent<Source, Args...>;

template <class E>
concept RaisableByAnyone = requires(const E& event) {
    event.raise();
};
struct OpenEvent {
    void raise() const {}
};
static_assert(RaisableByAnyone<OpenEvent>, "the check itself sees a raise open to all");
static_assert(!RaisableByAnyone<StaticEvent<>>, "only the owner raises");

TEST(StaticEventTest, RaisesInSubscriptionOrderWithArguments) {
    StaticEvent<int, int> changed;
    Source::raise(changed, 1, 2);  // empty: nothing happens
    std::vector<std::string> calls;
    int a = 0, b = 0;
    changed.add(&a, [&](int total, int different) {
        calls.push_back("a " + std::to_string(total) + " " + std::to_string(different));
    });
    changed.add(&b, [&](int total, int different) {
        calls.push_back("b " + std::to_string(total) + " " + std::to_string(different));
    });
    Source::raise(changed, 12, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a 12 2", "b 12 2"}));

    changed.remove(&a);
    changed.remove(&a);  // removing what is not there is harmless
    calls.clear();
    Source::raise(changed, 10, -2);
    EXPECT_EQ(calls, (std::vector<std::string>{"b 10 -2"}));
}

TEST(StaticEventTest, RaiseUnderWayCallsTheListItStartedWith) {
    StaticEvent<> event;
    std::vector<std::string> calls;
    int first = 0, second = 0, late = 0;
    // The first handler unsubscribes itself and the second, and subscribes a third.
    event.add(&first, [&] {
        calls.push_back("first");
        event.remove(&first);
        event.remove(&second);
        event.add(&late, [&] { calls.push_back("late"); });
    });
    event.add(&second, [&] { calls.push_back("second"); });

    Source::raise(event);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    Source::raise(event);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
    EXPECT_EQ(event.size(), 1u);
}

TEST(StaticEventTest, NestedRaiseFromAHandler) {
    StaticEvent<int> event;
    std::vector<int> seen;
    int owner = 0;
    event.add(&owner, [&](int depth) {
        seen.push_back(depth);
        if (depth < 2)
            Source::raise(event, depth + 1);
    });
    Source::raise(event, 0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

}  // namespace

TEST(SubscriptionTest, EndsWithItsHolderAndOnlyOnce) {
    StaticEvent<int> event;
    std::vector<std::string> calls;
    {
        engine::Subscription a = event.subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
        engine::Subscription b = event.subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
        Source::raise(event, 1);
        engine::Subscription moved = std::move(a);  // the move carries it; the old holder ends nothing
        a.reset();
        Source::raise(event, 2);
        b = engine::Subscription();  // replaced: the old one ends
        Source::raise(event, 3);
        EXPECT_TRUE(moved.active());
        EXPECT_FALSE(b.active());
    }
    Source::raise(event, 4);  // every holder gone
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2", "b2", "a3"}));
    EXPECT_TRUE(event.empty());
}

TEST(SubscriptionTest, AHandlerMayEndItsOwnSubscriptionDuringARaise) {
    StaticEvent<> event;
    int first = 0, second = 0;
    engine::Subscription self;
    self = event.subscribe([&] {
        ++first;
        self.reset();
    });
    engine::Subscription other = event.subscribe([&] { ++second; });
    Source::raise(event);
    Source::raise(event);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2) << "the raise under way kept the list it started with";
}
