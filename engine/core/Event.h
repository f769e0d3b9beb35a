#pragma once
// Multicast events. Subscribers run in subscription order; a raise works on a snapshot of the
// list taken when it starts, so a callback added during a raise first runs at the next raise and
// one removed during a raise still runs in it. Raising with no subscribers does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

/// Identifies one subscription; unsubscribing twice or after the event is gone is harmless.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> state, std::uint64_t id)
        : state(std::move(state)), id(id) {}

    void Unsubscribe() {
        if (auto s = state.lock()) s->Remove(id);
        state.reset();
        id = 0;
    }
    bool Active() const { return id != 0 && !state.expired(); }

private:
    std::weak_ptr<detail::EventStateBase> state;
    std::uint64_t id = 0;
};

/// Unsubscribes when it goes out of scope; a component keeps these as members.
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(Subscription s) : sub(std::move(s)) {}  // NOLINT: wraps a subscription
    ScopedSubscription(ScopedSubscription&& o) noexcept : sub(std::exchange(o.sub, {})) {}
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
        if (this != &o) {
            sub.Unsubscribe();
            sub = std::exchange(o.sub, {});
        }
        return *this;
    }
    ~ScopedSubscription() { sub.Unsubscribe(); }
    void Unsubscribe() { sub.Unsubscribe(); }

private:
    Subscription sub;
};

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() : state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Subscription Subscribe(Callback callback) {
        std::uint64_t id = ++state->nextId;
        state->entries.push_back({id, std::make_shared<Callback>(std::move(callback))});
        return Subscription(state, id);
    }
    void Unsubscribe(Subscription& subscription) { subscription.Unsubscribe(); }
    void Clear() { state->entries.clear(); }
    bool Empty() const { return state->entries.empty(); }
    std::size_t Count() const { return state->entries.size(); }

    void Raise(Args... args) const {
        if (state->entries.empty()) return;
        // Keep the state alive in case a callback destroys the owner of this event.
        std::shared_ptr<State> keep = state;
        std::vector<Entry> snapshot = keep->entries;
        for (const Entry& e : snapshot) (*e.callback)(args...);
    }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Callback> callback;
    };
    struct State : detail::EventStateBase {
        std::vector<Entry> entries;
        std::uint64_t nextId = 0;
        void Remove(std::uint64_t id) override {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it->id == id) {
                    entries.erase(it);
                    return;
                }
            }
        }
    };
    std::shared_ptr<State> state;
};

}  // namespace engine
