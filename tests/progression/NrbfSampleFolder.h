#pragma once
// Where the messages written by .NET's own serializer are: the test fixture `nrbf_samples_written`
// has Mono's BinaryFormatter write them into the build tree (tests/progression/dotnet) before
// the tests that read them. A test program run by hand without them fails, saying how to get them.

#include <gtest/gtest.h>

#include <filesystem>

inline std::filesystem::path NrbfSampleFolder() {
    return HEXFALL_NRBF_SAMPLES;
}

/// Fails the calling test when the sample messages have not been written.
#define REQUIRE_NRBF_SAMPLES()                                                               \
    do {                                                                                     \
        if (!std::filesystem::is_directory(NrbfSampleFolder()))                              \
            FAIL() << "no sample messages in " << NrbfSampleFolder()                         \
                   << ": ctest writes them first (ctest -R nrbf_samples_written)";           \
    } while (false)
