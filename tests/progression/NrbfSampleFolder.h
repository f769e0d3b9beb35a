#pragma once
// Where the messages written by .NET's own serializer live. Locally a missing folder skips the
// tests that read them; under CI (the CI variable set) it fails them, so a broken checkout of
// the samples cannot pass unseen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

inline std::filesystem::path NrbfSampleFolder() {
    // A checkout elsewhere than beside the shared folder names it in the environment.
    if (const char* shared = std::getenv("HEXFALL_SHARED_DIR"); shared && *shared)
        return std::filesystem::path(shared) / "nrbf";
    return std::filesystem::path(HEXFALL_SHARED_DIR) / "nrbf";
}

inline bool RunningUnderCi() {
    const char* ci = std::getenv("CI");
    return ci && *ci;
}

/// Skips (locally) or fails (under CI) the calling test when the sample folder is missing.
#define REQUIRE_NRBF_SAMPLES()                                                         \
    do {                                                                               \
        if (!std::filesystem::is_directory(NrbfSampleFolder())) {                      \
            if (RunningUnderCi()) FAIL() << "no sample folder " << NrbfSampleFolder(); \
            GTEST_SKIP() << "no sample folder " << NrbfSampleFolder();                 \
        }                                                                              \
    } while (false)
