/*
 * Opens a shared library from the first place that has a loadable one and hands out its symbol
 * addresses. Load checks the name, builds an ordered list of candidates and gives the first handle
 * that opens to a SharedLibrary, which closes it when destroyed. Moving passes that handle on, so
 * one object at a time is responsible for closing it.
 */
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <cctype>
#include <utility>

#include "engine/log/Log.h"
#include "engine/log/PrintableText.h"
#include "engine/platform/ExecutablePath.h"

namespace engine {

namespace {

// Refusing '/' matters most: the name becomes part of a path, and dlopen takes anything with a
// slash as a path instead of searching for it.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name[0] == '.' || name[0] == '-') return false;
    for (char ch : name) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
    }
    return true;
}

// dlerror also clears the pending error, so a second call straight after would give "unknown
// error".
std::string LastDlError() {
    const char* text = ::dlerror();
    return text ? text : "unknown error";
}

}  // namespace

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle(std::exchange(other.handle, nullptr)), location(std::move(other.location)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    // Without this test a self-move would close the library and keep nothing.
    if (this != &other) {
        Close();
        handle = std::exchange(other.handle, nullptr);
        location = std::move(other.location);
    }
    return *this;
}

SharedLibrary::~SharedLibrary() {
    Close();
}

void SharedLibrary::Close() {
    if (handle) ::dlclose(handle);
    handle = nullptr;
    location.clear();
}

std::string SharedLibrary::FileNameFor(std::string_view name) {
    return fmt::format("lib{0}.so", name);
}

Result<SharedLibrary> SharedLibrary::Load(std::string_view name,
                                          const std::vector<std::filesystem::path>& extraFolders) {
    if (!IsPlainName(name)) {
        std::string error = fmt::format("cannot load library \"{0}\": not a plain library name",
                                        PrintableText(name));
        Log::Error("{0}", error);
        return Result<SharedLibrary>::Failure(error);
    }
    const std::string fileName = FileNameFor(name);

    std::vector<std::string> candidates;
    for (const std::filesystem::path& folder : {ExecutableFolder(), InstalledLibraryFolder()})
        if (!folder.empty()) candidates.push_back((folder / fileName).string());
    for (const auto& folder : extraFolders) candidates.push_back((folder / fileName).string());
    candidates.push_back(fileName);  // no slash: the dynamic linker's own search

    std::string failures;
    for (const std::string& candidate : candidates) {
        ::dlerror();
        // RTLD_NOW resolves undefined functions here, so a missing dependency fails this candidate
        // instead of a later call. RTLD_LOCAL keeps the library's symbols from resolving
        // references in libraries loaded afterwards.
        if (void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            SharedLibrary library;
            library.handle = handle;
            library.location = candidate;
            Log::Debug("loaded library {0}", candidate);
            return Result<SharedLibrary>::Ok(std::move(library));
        }
        failures += fmt::format("\n  {0}", LastDlError());
    }
    std::string error = fmt::format("cannot load library {0}:{1}", fileName, failures);
    Log::Error("{0}", error);
    return Result<SharedLibrary>::Failure(error);
}

Result<void*> SharedLibrary::Symbol(std::string_view symbol) const {
    if (!handle) return Result<void*>::Failure(fmt::format("no library loaded for {0}", symbol));
    // dlsym needs a terminated string, which a string_view does not promise.
    std::string name(symbol);
    ::dlerror();
    void* address = ::dlsym(handle, name.c_str());
    // A null address alone does not prove failure, as a symbol may have the value null; the error
    // state, cleared just before the lookup, tells the two cases apart.
    if (const char* error = ::dlerror()) {
        return Result<void*>::Failure(
            fmt::format("symbol {0} not found in {1}: {2}", name, location, error));
    }
    if (!address) {
        return Result<void*>::Failure(fmt::format("symbol {0} in {1} is null", name, location));
    }
    return Result<void*>::Ok(address);
}

}  // namespace engine
