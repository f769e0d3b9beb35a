/*
 * Loads a shared library and binds its entry points by name, collecting all missing ones into a
 * single error text instead of stopping at the first.
 */
#include "tests/publisher/PublisherLibrary.h"

#include <dlfcn.h>

namespace publisher_test {

PublisherLibrary::PublisherLibrary(const std::string& path) {
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = "dlopen failed: " + std::string(reason != nullptr ? reason : "?");
        return;
    }
#define HEXFALL_BIND_ENTRY(name)                               \
    name = reinterpret_cast<PFN_##name>(dlsym(handle, #name)); \
    if (name == nullptr) error += std::string(error.empty() ? "" : ", ") + "missing " #name;
    DIZEDAVEDAVEV_ENTRY_POINTS(HEXFALL_BIND_ENTRY)
#undef HEXFALL_BIND_ENTRY
}

PublisherLibrary::~PublisherLibrary() {
    Unload();
}

void PublisherLibrary::Unload() {
    if (handle != nullptr) dlclose(handle);
    // Makes a second call do nothing. The bound pointers keep their old values and must not be
    // called after this.
    handle = nullptr;
}

}  // namespace publisher_test
