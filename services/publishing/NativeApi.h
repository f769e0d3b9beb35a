#pragma once
// The publishing library's entry points, bound at run time. The table holds one function
// pointer per exported name; the bridge calls nothing else. NativeLibrary finds the library
// (beside the executable, in the extra folders set here, then on the system's library path),
// binds every entry point once per process and keeps the library loaded until the process ends,
// because the library's threads hold pointers into the bridge for that long.

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/platform/Result.h"
#include "engine/platform/SharedLibrary.h"
#include "publisher/include/DizedavedaVEV.h"

namespace DizedavedaVEV {

struct NativeApi {
#define DIZEDAVEDAVEV_NATIVE_MEMBER(name) PFN_##name name = nullptr;
    DIZEDAVEDAVEV_ENTRY_POINTS(DIZEDAVEDAVEV_NATIVE_MEMBER)
#undef DIZEDAVEDAVEV_NATIVE_MEMBER

    /// Fills every entry from `library`; the error names the first entry point it lacks.
    static engine::Result<NativeApi> BindAll(const engine::SharedLibrary& library);
    /// The name of the first null entry, or empty when the table is complete.
    std::string_view FirstMissing() const;
};

/// An opened library together with its table; the table is only valid while `library` lives.
struct BoundLibrary {
    engine::SharedLibrary library;
    NativeApi api;
};

class NativeLibrary {
public:
    NativeLibrary() = delete;

    /// Opens the library `name` ("Foo" → libFoo.so) and binds every entry point.
    static engine::Result<BoundLibrary> Open(std::string_view name,
                                             const std::vector<std::filesystem::path>& folders);

    /// Folders searched after the executable's own, before the system path. Main thread only.
    static void SetSearchFolders(std::vector<std::filesystem::path> folders);
    /// The process's table: opened and bound on the first successful call, then kept. A failure
    /// is not remembered, so a later call tries again.
    static engine::Result<const NativeApi*> Bind();
    /// Makes Bind answer with `table` instead of loading the library (null goes back to
    /// loading). The table must outlive its use; tests pass fakes here.
    static void UseTable(const NativeApi* table);
};

}  // namespace DizedavedaVEV
