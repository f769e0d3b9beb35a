#pragma once
// The platform services in use, handed around as one object. Each pointer is non-owning and
// outlives every user of the bundle; DesktopPlatform and FakePlatform own a full set.

namespace engine {

class Application;
class DataFolder;
class FileSystem;
class NetworkInterfaces;
class NetworkReachability;
class PackageInfo;
class SystemClock;
class UrlOpener;
struct ScreenSettings;

struct Platform {
    FileSystem* files = nullptr;
    DataFolder* dataFolder = nullptr;
    SystemClock* clock = nullptr;
    NetworkReachability* network = nullptr;
    ScreenSettings* screen = nullptr;
    UrlOpener* urlOpener = nullptr;
    PackageInfo* package = nullptr;
    Application* application = nullptr;
    NetworkInterfaces* networkInterfaces = nullptr;
};

}  // namespace engine
