#pragma once
// What the game implements to hear from the publishing library. Every operation is called on the
// main thread, while the owner of the bridge drains the dispatcher (never on the library's own
// threads), in the order the library produced the callbacks.

#include <string>

#include "services/publishing/PublishingTypes.h"

namespace DizedavedaVEV {

class IPublishingListener {
public:
    virtual ~IPublishingListener() = default;

    virtual void SDKReady() = 0;
    virtual void AdWillDisplay(const std::string& location, AdType adType) = 0;
    virtual void AdWillNotDisplay(const std::string& location, AdNotDisplayReason reason,
                                  AdType adType) = 0;
    virtual void AdWasClosed(const std::string& location, AdType adType) = 0;
    virtual void AdReward(const std::string& location) = 0;
    virtual void BannerWillExpand() = 0;
    virtual void BannerWasMinimized() = 0;
    virtual void ReceivedAdAvailableStatus(const std::string& location,
                                           AdAvailableStatus status) = 0;
    virtual void MoreFreeGamesStatusChanged(MoreFreeGamesStatus status) = 0;
    virtual void OnError(SDKErrorCode errorCode, const std::string& errorMessage) = 0;
};

}  // namespace DizedavedaVEV
