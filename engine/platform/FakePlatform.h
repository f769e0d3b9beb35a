#pragma once
// A full set of test doubles: files in memory with the data folder at "/data", a clock that
// tests set, switchable reachability, a recording URL opener and made-up network interfaces.

#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FakeNetworkInterfaces.h"
#include "engine/platform/FakeNetworkReachability.h"
#include "engine/platform/FakeSystemClock.h"
#include "engine/platform/FakeUrlOpener.h"
#include "engine/platform/MemoryFileSystem.h"
#include "engine/platform/PackageInfo.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScreenSettings.h"

namespace engine {

class FakePlatform {
public:
    FakePlatform() : dataFolder(files, "/data") {}
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    Platform View() {
        return {&files,     &dataFolder, &clock,       &network,          &screen,
                &urlOpener, &package,    &application, &networkInterfaces};
    }

    MemoryFileSystem files;
    DataFolder dataFolder;
    FakeSystemClock clock;
    FakeNetworkReachability network;
    ScreenSettings screen;
    FakeUrlOpener urlOpener;
    PackageInfo package;
    Application application;
    FakeNetworkInterfaces networkInterfaces;
};

}  // namespace engine
