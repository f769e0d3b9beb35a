/*
 * Stands in for the native ads library with plain functions that record their calls and return
 * preset answers. The constructor puts them into a table and Install hands that table to
 * NativeLibrary, so calls made through it end up in the list of the single FakeNative.
 * Registration functions also keep the callback pointers, which tests invoke to play the library's
 * part. Install must run before a test uses the fake, since it also resets answers, pointers and
 * calls. The mutex guards the call list; answers and pointers are plain fields.
 */
#include "FakeNative.h"

#include <fmt/format.h>

namespace hexfall::test {

namespace {

// The table holds bare function pointers that carry no object, so the functions reach their state
// through the single instance.
FakeNative& F() {
    return FakeNative::Get();
}

// A string cannot be built from a null pointer, and the marker keeps null apart from empty text in
// the record.
std::string Text(const char* s) {
    return s ? std::string(s) : std::string("<null>");
}
std::string Num(long long v) {
    return std::to_string(v);
}

// Calls without arguments are recorded with an empty list, which tests write as empty braces.
void Call(std::string name, std::vector<std::string> args = {}) {
    F().Record({std::move(name), std::move(args)});
}

// The entry points, as plain functions with the library's signatures.
int32_t Init(const char* key, const char* version, int32_t language, int32_t testMode) {
    Call("Init", {Text(key), Text(version), Num(language), Num(testMode)});
    // The call is recorded before the answer is given, so a refused Init still shows in the list.
    return F().initAnswer;
}
void ShowBanner(const char* location, int32_t x, int32_t y, int32_t align) {
    Call("ShowBanner", {Text(location), Num(x), Num(y), Num(align)});
}
void ShowInterstitial(const char* location) {
    Call("ShowInterstitial", {Text(location)});
}
void ShowIncentivizedAd(const char* location) {
    Call("ShowIncentivizedAd", {Text(location)});
}
void CheckIncentivizedAdAvailable(const char* location) {
    Call("CheckIncentivizedAdAvailable", {Text(location)});
}
void HideBanner() {
    Call("HideBanner");
}
void Pause() {
    Call("Pause");
}
void Resume() {
    Call("Resume");
}
int32_t OnBackPressed() {
    Call("OnBackPressed");
    return F().backPressedAnswer;
}
void SetGameLanguage(int32_t language) {
    Call("SetGameLanguage", {Num(language)});
}
void SendPurchaseEvent(const char* content, int32_t action, float price, const char* currency) {
    // The format prints the shortest text that gives the same float, so 0.5f is recorded as 0.5,
    // where std::to_string would give 0.500000.
    Call("SendPurchaseEvent",
         {Text(content), Num(action), fmt::format("{0}", price), Text(currency)});
}
void ShowMoreFreeGames() {
    Call("ShowMoreFreeGames");
}
void Close() {
    Call("Close");
}
int32_t SupportInit(void* activity) {
    // Only the presence of the activity is recorded, since a pointer's value would differ between
    // runs.
    Call("SupportInit", {activity ? "activity" : "null"});
    return F().supportInit;
}
int32_t SupportConfigure(const char* settings) {
    Call("SupportConfigure", {settings ? settings : "null"});
    // Unlike SupportInit this has no preset answer; it reports success in all cases.
    return 1;
}

// Registrations keep the pointer and record the order.
void SetSDKReady(DizedavedaVEV_Ostra_Callback_void cb) {
    F().sdkReady = cb;
    Call("Set_Callback_SDKReady");
}
void SetAdWillDisplay(DizedavedaVEV_Ostra_Callback_string_int cb) {
    F().adWillDisplay = cb;
    Call("Set_Callback_AdWillDisplay");
}
void SetAdWillNotDisplay(DizedavedaVEV_Ostra_Callback_string_int_int cb) {
    F().adWillNotDisplay = cb;
    Call("Set_Callback_AdWillNotDisplay");
}
void SetAdWasClosed(DizedavedaVEV_Ostra_Callback_string_int cb) {
    F().adWasClosed = cb;
    Call("Set_Callback_AdWasClosed");
}
void SetAdReward(DizedavedaVEV_Ostra_Callback_string cb) {
    F().adReward = cb;
    Call("Set_Callback_AdReward");
}
void SetBannerWillExpand(DizedavedaVEV_Ostra_Callback_void cb) {
    F().bannerWillExpand = cb;
    Call("Set_Callback_BannerWillExpand");
}
void SetBannerWasMinimized(DizedavedaVEV_Ostra_Callback_void cb) {
    F().bannerWasMinimized = cb;
    Call("Set_Callback_BannerWasMinimized");
}
void SetReceivedAdAvailableStatus(DizedavedaVEV_Ostra_Callback_string_int cb) {
    F().receivedAdAvailableStatus = cb;
    Call("Set_Callback_ReceivedAdAvailableStatus");
}
void SetMoreFreeGamesStatusChanged(DizedavedaVEV_Ostra_Callback_int cb) {
    F().moreFreeGamesStatusChanged = cb;
    Call("Set_Callback_MoreFreeGamesStatusChanged");
}
void SetOnError(DizedavedaVEV_Ostra_Callback_int_string cb) {
    F().onError = cb;
    Call("Set_Callback_OnError");
}
void SetLockOrientation(CB_QXAds_int cb) {
    F().lockOrientation = cb;
    Call("Set_Callback_LockOrientation");
}
void SetRestoreOrientation(CB_QXAds_void cb) {
    F().restoreOrientation = cb;
    Call("Set_Callback_RestoreOrientation");
}

}  // namespace

// Built on first use and kept until the program ends, so the table it hands out stays valid while
// installed. Initialisation of a local static is thread-safe.
FakeNative& FakeNative::Get() {
    static FakeNative instance;
    return instance;
}

// An entry left null makes the bridge treat the library as failed to load, so a new entry in the
// table needs a function and an assignment here.
FakeNative::FakeNative() {
    table.DizedavedaVEV_Ostra_Init = &Init;
    table.DizedavedaVEV_Ostra_ShowBanner = &ShowBanner;
    table.DizedavedaVEV_Ostra_ShowInterstitial = &ShowInterstitial;
    table.DizedavedaVEV_Ostra_ShowIncentivizedAd = &ShowIncentivizedAd;
    table.DizedavedaVEV_Ostra_CheckIncentivizedAdAvailable = &CheckIncentivizedAdAvailable;
    table.DizedavedaVEV_Ostra_HideBanner = &HideBanner;
    table.DizedavedaVEV_Ostra_Pause = &Pause;
    table.DizedavedaVEV_Ostra_Resume = &Resume;
    table.DizedavedaVEV_Ostra_OnBackPressed = &OnBackPressed;
    table.DizedavedaVEV_Ostra_SetGameLanguage = &SetGameLanguage;
    table.DizedavedaVEV_Ostra_SendPurchaseEvent = &SendPurchaseEvent;
    table.DizedavedaVEV_Ostra_ShowMoreFreeGames = &ShowMoreFreeGames;
    table.DizedavedaVEV_Ostra_Close = &Close;
    table.DizedavedaVEV_Ostra_Set_Callback_SDKReady = &SetSDKReady;
    table.DizedavedaVEV_Ostra_Set_Callback_AdWillDisplay = &SetAdWillDisplay;
    table.DizedavedaVEV_Ostra_Set_Callback_AdWillNotDisplay = &SetAdWillNotDisplay;
    table.DizedavedaVEV_Ostra_Set_Callback_AdWasClosed = &SetAdWasClosed;
    table.DizedavedaVEV_Ostra_Set_Callback_AdReward = &SetAdReward;
    table.DizedavedaVEV_Ostra_Set_Callback_BannerWillExpand = &SetBannerWillExpand;
    table.DizedavedaVEV_Ostra_Set_Callback_BannerWasMinimized = &SetBannerWasMinimized;
    table.DizedavedaVEV_Ostra_Set_Callback_ReceivedAdAvailableStatus =
        &SetReceivedAdAvailableStatus;
    table.DizedavedaVEV_Ostra_Set_Callback_MoreFreeGamesStatusChanged =
        &SetMoreFreeGamesStatusChanged;
    table.DizedavedaVEV_Ostra_Set_Callback_OnError = &SetOnError;
    table.QXAds_Ostra_Set_Callback_LockOrientation = &SetLockOrientation;
    table.QXAds_Ostra_Set_Callback_RestoreOrientation = &SetRestoreOrientation;
    table.DizedavedaVEV_OstraSupport_Init = &SupportInit;
    table.DizedavedaVEV_OstraSupport_Configure = &SupportConfigure;
}

// Brings the shared instance back to its defaults: no recorded calls, all steps answering 1, no
// callbacks registered.
void FakeNative::Install() {
    ClearCalls();
    supportInit = 1;
    initAnswer = 1;
    backPressedAnswer = 1;
    // Forgetting the pointers keeps a test from reaching callbacks registered during an earlier
    // one; they are filled again when a bridge is created.
    sdkReady = nullptr;
    adWillDisplay = nullptr;
    adWillNotDisplay = nullptr;
    adWasClosed = nullptr;
    adReward = nullptr;
    bannerWillExpand = nullptr;
    bannerWasMinimized = nullptr;
    receivedAdAvailableStatus = nullptr;
    moreFreeGamesStatusChanged = nullptr;
    onError = nullptr;
    lockOrientation = nullptr;
    restoreOrientation = nullptr;
    // Comes last, so the table is handed over only once the state behind it is reset.
    DizedavedaVEV::NativeLibrary::UseTable(&table);
}

// Withdraws the table only; the recorded calls stay readable until the next Install or ClearCalls.
void FakeNative::Uninstall() {
    DizedavedaVEV::NativeLibrary::UseTable(nullptr);
}

// Returns a copy made under the lock, so the caller can walk through it while other threads go on
// recording.
std::vector<NativeCall> FakeNative::Calls() const {
    std::lock_guard<std::mutex> hold(mutex);
    return calls;
}

std::vector<std::string> FakeNative::CallNames() const {
    std::vector<std::string> names;
    // Works on the copy from Calls() and takes no lock here, because the mutex is not recursive
    // and a second lock on this thread would not be allowed.
    for (const NativeCall& call : Calls()) names.push_back(call.name);
    return names;
}

void FakeNative::ClearCalls() {
    std::lock_guard<std::mutex> hold(mutex);
    calls.clear();
}

// Takes the lock because entry points may be called from several threads; the call is passed by
// value and moved into the list.
void FakeNative::Record(NativeCall call) {
    std::lock_guard<std::mutex> hold(mutex);
    calls.push_back(std::move(call));
}

}  // namespace hexfall::test
