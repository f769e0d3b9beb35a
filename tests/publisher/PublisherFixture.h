#pragma once

#include "tests/publisher/CallbackLog.h"
#include "tests/publisher/PublisherLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace publisher_test {

/// Loads the library afresh for each test with every callback registered, and with delays of a
/// few milliseconds unless a test sets its own HEXFALL_PUBLISHER_* values.
class PublisherFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Sets HEXFALL_PUBLISHER_<key>; read by the library at its next Init.
    static void SetOption(const std::string& key, const std::string& value);
    static void ClearOptions();

    int32_t Init();
    /// Init, then wait for SDKReady and the feed status that follows it; clears the log.
    void StartSession();
    /// Asks availability for a marker location and waits for its answer: every callback due
    /// before it has arrived by then. Returns the callbacks before the marker and clears the log.
    std::vector<Callback> Settle(const std::string& reportedMarker = "settle_marker");
    /// Settle, after waiting until at least count callbacks arrived.
    std::vector<Callback> SettleAfter(std::size_t count,
                                      const std::string& reportedMarker = "settle_marker");

    CallbackLog& log = CallbackLog::Instance();
    std::unique_ptr<PublisherLibrary> library;
};

/// Path for a scratch file of this test.
std::string ScratchPath(const std::string& name);

}  // namespace publisher_test
