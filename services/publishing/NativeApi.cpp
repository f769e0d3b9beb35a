/*
 * Builds the table of function pointers through which the bridge reaches the publishing library,
 * and keeps it for the whole process. Bind picks the source in a fixed order: a table given to
 * UseTable, then the linked entry points where the build has them, then a library opened and bound
 * on demand. The list macro DIZEDAVEDAVEV_ENTRY_POINTS drives linking, binding and checking alike,
 * so the three cover the same names.
 */
#include "services/publishing/NativeApi.h"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "services/publishing/Utils.h"

namespace DizedavedaVEV {

namespace {

struct LibraryState {
    std::vector<std::filesystem::path> folders;
    // Empty until a load has fully succeeded; Bind hands out a pointer into it, so it must not be
    // reset or replaced afterwards.
    std::optional<BoundLibrary> loaded;
    const NativeApi* override = nullptr;
};

LibraryState& State() {
    // Never destroyed: the library is not unloaded while its threads might still call back.
    static LibraryState* state = new LibraryState();
    return *state;
}

#if defined(HEXFALL_PUBLISHER_LINKED)
// The browser build links the library into the game, so its entry points are bound directly.
const NativeApi& LinkedTable() {
    static const NativeApi table = [] {
        NativeApi api;
#define DIZEDAVEDAVEV_LINK(name) api.name = &::name;
        DIZEDAVEDAVEV_ENTRY_POINTS(DIZEDAVEDAVEV_LINK)
#undef DIZEDAVEDAVEV_LINK
        return api;
    }();
    return table;
}
#endif

}  // namespace

engine::Result<NativeApi> NativeApi::BindAll(const engine::SharedLibrary& library) {
    NativeApi api;
    std::string error;
// Expanded once per entry point. The error.empty() test skips the remaining lookups after the
// first failure, so the message keeps the first missing name. The #name text is both the symbol
// looked up and the name reported.
#define DIZEDAVEDAVEV_BIND(name)                                                       \
    if (error.empty()) {                                                               \
        auto found = library.Function<std::remove_pointer_t<PFN_##name>>(#name);       \
        if (found)                                                                     \
            api.name = found.Value();                                                  \
        else                                                                           \
            error = fmt::format("entry point {0} missing: {1}", #name, found.Error()); \
    }
    DIZEDAVEDAVEV_ENTRY_POINTS(DIZEDAVEDAVEV_BIND)
#undef DIZEDAVEDAVEV_BIND
    if (!error.empty()) return engine::Result<NativeApi>::Failure(error);
    return engine::Result<NativeApi>::Ok(api);
}

// The returned view points at a string literal made by #name, so it stays valid after the table is
// gone.
std::string_view NativeApi::FirstMissing() const {
#define DIZEDAVEDAVEV_CHECK(name) \
    if (!name) return #name;
    DIZEDAVEDAVEV_ENTRY_POINTS(DIZEDAVEDAVEV_CHECK)
#undef DIZEDAVEDAVEV_CHECK
    return {};
}

engine::Result<BoundLibrary> NativeLibrary::Open(
    std::string_view name, const std::vector<std::filesystem::path>& folders) {
    engine::Result<engine::SharedLibrary> opened = engine::SharedLibrary::Load(name, folders);
    if (!opened) return engine::Result<BoundLibrary>::Failure(opened.Error());
    engine::Result<NativeApi> bound = NativeApi::BindAll(opened.Value());
    if (!bound) return engine::Result<BoundLibrary>::Failure(bound.Error());
    // The library moves into the result beside its table, which keeps it open for as long as the
    // pointers are held. On the failure paths above no table leaves this function.
    return engine::Result<BoundLibrary>::Ok(
        BoundLibrary{std::move(opened).Value(), std::move(bound).Value()});
}

// The folders are read only when Bind has to open the library, so a change after a successful load
// has no effect.
void NativeLibrary::SetSearchFolders(std::vector<std::filesystem::path> folders) {
    State().folders = std::move(folders);
}

engine::Result<const NativeApi*> NativeLibrary::Bind() {
    LibraryState& state = State();
    if (state.override) {
        // A supplied table may be partly filled, so it is checked on every call; a null entry
        // fails here instead of crashing at its first use.
        std::string_view missing = state.override->FirstMissing();
        if (!missing.empty()) {
            return engine::Result<const NativeApi*>::Failure(
                fmt::format("entry point {0} missing", missing));
        }
        return engine::Result<const NativeApi*>::Ok(state.override);
    }
#if defined(HEXFALL_PUBLISHER_LINKED)
    return engine::Result<const NativeApi*>::Ok(&LinkedTable());
#endif
    // loaded is set only after Open succeeds, which is why a failed attempt leaves it empty and
    // the next call opens again.
    if (!state.loaded) {
        engine::Result<BoundLibrary> opened = Open(Utils::dllname, state.folders);
        if (!opened) return engine::Result<const NativeApi*>::Failure(opened.Error());
        state.loaded.emplace(std::move(opened).Value());
    }
    return engine::Result<const NativeApi*>::Ok(&state.loaded->api);
}

// Leaves a library that is already loaded in place, so passing null returns to that one without
// opening it again.
void NativeLibrary::UseTable(const NativeApi* table) {
    State().override = table;
}

}  // namespace DizedavedaVEV
