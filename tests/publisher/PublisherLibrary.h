#pragma once

#include "publisher/include/DizedavedaVEV.h"

#include <string>

namespace publisher_test {

/// The substitute library opened with dlopen and every entry point bound with dlsym, the way
/// the game's bridge binds it. Unloads the library when destroyed.
class PublisherLibrary {
public:
    explicit PublisherLibrary(const std::string& path);
    PublisherLibrary(const PublisherLibrary&) = delete;
    PublisherLibrary& operator=(const PublisherLibrary&) = delete;
    ~PublisherLibrary();

    /// Empty when every entry point was found; otherwise what was missing.
    const std::string& Error() const { return error; }
    /// dlclose now (the destructor then does nothing).
    void Unload();

#define HEXFALL_DECLARE_ENTRY(name) PFN_##name name = nullptr;
    DIZEDAVEDAVEV_ENTRY_POINTS(HEXFALL_DECLARE_ENTRY)
#undef HEXFALL_DECLARE_ENTRY

private:
    void* handle = nullptr;
    std::string error;
};

}  // namespace publisher_test
