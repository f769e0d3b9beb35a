#pragma once
// A stand-in for the publishing library's entry points: it records every call with its
// arguments, answers Init, the support step and OnBackPressed as a test sets, and keeps the
// callbacks the bridge registered so that a test can fire them, from any thread, as the library
// would. Installed through NativeLibrary::UseTable; the bridge cannot tell it from the library.

#include <mutex>
#include <string>
#include <vector>

#include "services/publishing/NativeApi.h"

namespace hexfall::test {

struct NativeCall {
    std::string name;
    std::vector<std::string> args;
    bool operator==(const NativeCall&) const = default;
};

class FakeNative {
public:
    static FakeNative& Get();

    /// Forgets calls and callbacks, restores the default answers and installs the table.
    void Install();
    /// Puts the real library back in place of the table.
    void Uninstall();

    std::vector<NativeCall> Calls() const;
    std::vector<std::string> CallNames() const;
    void ClearCalls();
    void Record(NativeCall call);

    // Answers.
    int supportInit = 1;
    int initAnswer = 1;
    int backPressedAnswer = 1;

    // Callbacks as registered by the bridge (null until registered).
    DizedavedaVEV_Ostra_Callback_void sdkReady = nullptr;
    DizedavedaVEV_Ostra_Callback_string_int adWillDisplay = nullptr;
    DizedavedaVEV_Ostra_Callback_string_int_int adWillNotDisplay = nullptr;
    DizedavedaVEV_Ostra_Callback_string_int adWasClosed = nullptr;
    DizedavedaVEV_Ostra_Callback_string adReward = nullptr;
    DizedavedaVEV_Ostra_Callback_void bannerWillExpand = nullptr;
    DizedavedaVEV_Ostra_Callback_void bannerWasMinimized = nullptr;
    DizedavedaVEV_Ostra_Callback_string_int receivedAdAvailableStatus = nullptr;
    DizedavedaVEV_Ostra_Callback_int moreFreeGamesStatusChanged = nullptr;
    DizedavedaVEV_Ostra_Callback_int_string onError = nullptr;
    CB_QXAds_int lockOrientation = nullptr;
    CB_QXAds_void restoreOrientation = nullptr;

    /// The complete table; a test may null an entry of a copy to simulate a missing one.
    DizedavedaVEV::NativeApi table;

private:
    FakeNative();
    mutable std::mutex mutex;
    std::vector<NativeCall> calls;
};

}  // namespace hexfall::test
