#pragma once
// Constants of the publishing bridge.

namespace DizedavedaVEV {

class Utils {
public:
    Utils() = delete;

    /// The native library's name: the file is libDizedavedaVEV.so.
    static constexpr const char* dllname = "DizedavedaVEV";
};

}  // namespace DizedavedaVEV
