#pragma once
// A bootstrapper for test scenes: binds what the test's `configure` binds, then injects the
// scene like the game's own composition root does.

#include <functional>

#include "framework/ioc/AbstractBootstrapper.h"

namespace Vellum::IOC::testing {

class TestBootstrapper : public AbstractBootstrapper {
public:
    std::function<void(IOCContainer&)> configure;

protected:
    void Configure(IOCContainer& container) override {
        if (configure) configure(container);
    }
};

}  // namespace Vellum::IOC::testing
