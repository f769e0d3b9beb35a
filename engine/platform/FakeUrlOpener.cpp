/*
 * Sorts each address by the result of CheckAddress into one of two lists, keeping call order
 * within each.
 */
#include "engine/platform/FakeUrlOpener.h"

namespace engine {

UrlOpenOutcome FakeUrlOpener::Open(std::string_view address) {
    if (!CheckAddress(address)) {
        rejected.emplace_back(address);
        return UrlOpenOutcome::Rejected;
    }
    opened.emplace_back(address);
    return UrlOpenOutcome::Opened;
}

}  // namespace engine
