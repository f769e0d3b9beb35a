#pragma once
// Records the addresses it is asked to open instead of opening them. It rejects the same
// addresses the real opener does, so a test sees a bad address fail.

#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace engine {

class FakeUrlOpener : public UrlOpener {
public:
    UrlOpenOutcome Open(std::string_view address) override;
    std::vector<std::string> opened;
    std::vector<std::string> rejected;
};

}  // namespace engine
