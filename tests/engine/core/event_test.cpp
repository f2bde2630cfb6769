/*
 * Exercises engine::Event from the outside: subscribing, raising, unsubscribing and copying.
 * Callbacks write into local variables captured by reference, and the expectations read those
 * right after Raise returns, so the tests depend on Raise calling subscribers before it returns.
 * The cases cover call order, subscriber changes and destruction of the event in the middle of a
 * raise, and how the owner of a subscription decides its lifetime and the context its callback
 * runs in.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Owner : engine::Object {};

TEST(EventTest, RaisesInSubscriptionOrderAndHonoursUnsubscribe) {
    engine::Event<int> event;
    event.Raise(1);  // no subscribers: nothing happens
    std::vector<std::string> calls;
    const auto a = event.Subscribe(
        [&](int v) { calls.push_back(std::string("a").append(std::to_string(v))); });
    event.Subscribe([&](int v) { calls.push_back(std::string("b").append(std::to_string(v))); });
    event.Raise(2);
    event.Unsubscribe(a);
    event.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2", "b3"}));
}

TEST(EventTest, ChangesDuringARaiseAreSafe) {
    engine::Event<> event;
    std::vector<std::string> calls;
    // Declared before the first callback, which captures it by reference; the real id is assigned
    // below, before the first Raise reads it.
    engine::SubscriptionId second = 0;
    event.Subscribe([&] {
        calls.push_back("first");
        event.Unsubscribe(second);
        event.Subscribe([&] { calls.push_back("added"); });
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    event.Raise();
    event.Raise();
    // The first raise drops "second" before its turn and leaves "added" for the next raise. The
    // second raise runs "first" and one "added"; the copy subscribed during it waits again.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST(EventTest, CallbacksOfDestroyedOwnersAreDropped) {
    engine::Event<> event;
    int calls = 0;
    auto owner = std::make_unique<Owner>();
    event.Subscribe(*owner, [&] { ++calls; });
    event.Raise();
    owner.reset();
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(EventTest, ACallbackMayDestroyTheEventItRaises) {
    auto event = std::make_unique<engine::Event<>>();
    int later = 0;
    // Captures the pointer itself, so the reset destroys the event while its own Raise is still on
    // the stack; Raise must not touch the event after this callback returns.
    event->Subscribe([&event] { event.reset(); });
    event->Subscribe([&later] { ++later; });
    event->Raise();
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(later, 0) << "the raise stopped with the event";
}

TEST(EventTest, ACopyHasNoSubscribers) {
    engine::Event<> event;
    event.Subscribe([] {});
    const engine::Event<> copy(event);
    EXPECT_FALSE(copy.HasSubscribers());
}

TEST(EventTest, SubscriptionsTakeTheCurrentWorkOwnerAndCallbacksRunUnderTheirOwner) {
    engine::Event<> event;
    auto owner = std::make_unique<Owner>();
    const Owner raiser;
    std::vector<engine::ObjectId> currentInCallbacks;
    auto noteCurrent = [&] { currentInCallbacks.push_back(engine::WorkOwner::Current()); };
    {
        const engine::WorkOwner::Scope scope(*owner);
        event.Subscribe(noteCurrent);
        event.SubscribeUnowned(noteCurrent);
    }
    {
        const engine::WorkOwner::Scope scope(raiser);
        event.Raise();
    }
    // Subscribe took the owner from the scope it was called in, so its callback sees the owner
    // even though raiser is current; the unowned callback sees whatever is current at the raise.
    EXPECT_EQ(currentInCallbacks, (std::vector<engine::ObjectId>{owner->Id(), raiser.Id()}));
    EXPECT_EQ(engine::WorkOwner::Current(), engine::ObjectId{}) << "scopes ended with the raise";

    owner.reset();
    currentInCallbacks.clear();
    event.Raise();
    EXPECT_EQ(currentInCallbacks, (std::vector<engine::ObjectId>{engine::ObjectId{}}))
        << "only the unowned subscription outlives the owner";
}

}  // namespace
