#pragma once
// Where analytics events go. Sending is fire-and-forget: a service handles its own failures and
// never reports them back to the game.

namespace hexfall {

struct AnalyticsEvent;

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    /// Called on the main thread; `event` is only valid during the call.
    virtual void Send(const AnalyticsEvent& event) = 0;
};

}  // namespace hexfall
