/*
 * Turns each listener callback into one line of text, made of the operation's name followed by its
 * arguments, so that a test can compare a whole session with a list of strings. The overrides
 * format their arguments, with enum values going through Name, and hand the line to Note, which
 * stores it together with the current thread's id. Tests read the public vectors directly or ask
 * Has for one exact line.
 */
#pragma once
// A publishing listener that writes down every operation it receives, as text, and the thread
// it received it on.

#include <fmt/format.h>

#include <string>
#include <thread>
#include <vector>

#include "services/publishing/IPublishingListener.h"

namespace hexfall::test {

class RecordingListener : public DizedavedaVEV::IPublishingListener {
public:
    // Entry i here belongs to entry i of threads. Clearing just one of the two vectors ends that
    // pairing.
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

    void SDKReady() override { Note("SDKReady"); }
    void AdWillDisplay(const std::string& location, DizedavedaVEV::AdType adType) override {
        Note(fmt::format("AdWillDisplay {0} {1}", location, Name(adType)));
    }
    void AdWillNotDisplay(const std::string& location, DizedavedaVEV::AdNotDisplayReason reason,
                          DizedavedaVEV::AdType adType) override {
        Note(fmt::format("AdWillNotDisplay {0} {1} {2}", location, Name(reason), Name(adType)));
    }
    void AdWasClosed(const std::string& location, DizedavedaVEV::AdType adType) override {
        Note(fmt::format("AdWasClosed {0} {1}", location, Name(adType)));
    }
    void AdReward(const std::string& location) override {
        Note(fmt::format("AdReward {0}", location));
    }
    void BannerWillExpand() override { Note("BannerWillExpand"); }
    void BannerWasMinimized() override { Note("BannerWasMinimized"); }
    void ReceivedAdAvailableStatus(const std::string& location,
                                   DizedavedaVEV::AdAvailableStatus status) override {
        Note(fmt::format("ReceivedAdAvailableStatus {0} {1}", location, Name(status)));
    }
    void MoreFreeGamesStatusChanged(DizedavedaVEV::MoreFreeGamesStatus status) override {
        Note(fmt::format("MoreFreeGamesStatusChanged {0}", Name(status)));
    }
    void OnError(DizedavedaVEV::SDKErrorCode errorCode, const std::string& errorMessage) override {
        // An empty message still leaves the separating space, so the expected text is then
        // "OnError SDK_IS_CLOSED " with a space at its end.
        Note(fmt::format("OnError {0} {1}", Name(errorCode), errorMessage));
    }

    bool Has(const std::string& event) const {
        for (const std::string& e : events)
            if (e == event) return true;
        return false;
    }

private:
    template <class E>
    static std::string Name(E value) {
        // Expected strings in the tests depend on these descriptions, such as INCENTIVIZED in
        // "AdWasClosed continue_iv INCENTIVIZED".
        return Vellum::EnumExtensions::GetDescription(value);
    }
    // Nothing locks the vectors, so callbacks must arrive on the thread that reads them.
    void Note(std::string event) {
        events.push_back(std::move(event));
        threads.push_back(std::this_thread::get_id());
    }
};

}  // namespace hexfall::test
