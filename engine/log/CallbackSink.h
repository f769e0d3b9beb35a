#pragma once
// Hands every line to a function; the in-game console attaches one of these. The function runs
// under the logger's lock on the logging thread (see LogSink).

#include <functional>

#include "engine/log/LogSink.h"

namespace engine {

class CallbackSink : public LogSink {
public:
    using Callback = std::function<void(LogSeverity, std::string_view)>;

    explicit CallbackSink(Callback callback) : callback(std::move(callback)) {}

    void Write(LogSeverity severity, std::string_view text) override {
        if (callback) callback(severity, text);
    }

private:
    Callback callback;
};

}  // namespace engine
