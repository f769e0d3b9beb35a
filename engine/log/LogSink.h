#pragma once
// Destination of log lines. The logger calls every attached sink with its lock held, on the
// thread that logged (normally the main thread; the publishing library's thread may log too), so
// a sink sees one line at a time and never needs a lock of its own for its writes.

#include <string_view>

#include "engine/log/LogSeverity.h"

namespace engine {

class LogSink {
public:
    virtual ~LogSink() = default;
    /// `text` is one formatted line without a trailing newline; it is only valid during the call.
    /// A sink must not block for long and must not touch main-thread state directly.
    virtual void Write(LogSeverity severity, std::string_view text) = 0;
};

}  // namespace engine
