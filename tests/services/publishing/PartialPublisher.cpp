// A library that exports only the first of the publishing library's entry points, so that the
// bridge's binding meets a missing one.

#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t DizedavedaVEV_Ostra_Init(const char*,
                                                                                   const char*,
                                                                                   int32_t,
                                                                                   int32_t) {
    return 1;
}
