#pragma once
// A shared library loaded at run time (the publishing bridge loads the publishing library this
// way). A name "Foo" means the file "libFoo.so", looked for beside the executable first, then in
// the installed game's library folder, then in any extra folders given, then on the system's
// normal library path. The library stays
// loaded for as long as its SharedLibrary lives; symbols taken from it must not be used after.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Result.h"

namespace engine {

class SharedLibrary {
public:
    SharedLibrary() = default;
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary();

    /// `name` must be a plain library name (letters, digits, '_', '-', '.'; no folders). The
    /// error names every place that was tried and why it failed.
    static Result<SharedLibrary> Load(std::string_view name,
                                      const std::vector<std::filesystem::path>& extraFolders = {});
    /// "Foo" → "libFoo.so".
    static std::string FileNameFor(std::string_view name);

    /// The address of an exported symbol.
    Result<void*> Symbol(std::string_view symbol) const;
    /// The address of an exported function, as a pointer of type `F*`.
    template <class F>
    Result<F*> Function(std::string_view symbol) const {
        Result<void*> found = Symbol(symbol);
        if (!found) return Result<F*>::Failure(found.Error());
        return Result<F*>::Ok(reinterpret_cast<F*>(found.Value()));
    }

    bool IsLoaded() const { return handle != nullptr; }
    /// What the library was opened as: a full path, or the bare file name for the system path.
    const std::string& Location() const { return location; }
    void Close();

private:
    void* handle = nullptr;
    std::string location;
};

}  // namespace engine
