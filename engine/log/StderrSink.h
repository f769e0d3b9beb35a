#pragma once
// Writes lines at or above a minimum severity to stderr as "[severity] text". The minimum comes
// from HEXFALL_LOG (debug, warning or error) unless given; everything is shown when it is unset.

#include "engine/log/LogSink.h"

namespace engine {

class StderrSink : public LogSink {
public:
    StderrSink();
    explicit StderrSink(LogSeverity minimum) : minimum(minimum) {}

    void Write(LogSeverity severity, std::string_view text) override;

    LogSeverity Minimum() const { return minimum; }
    void SetMinimum(LogSeverity value) { minimum = value; }

    /// The minimum named by HEXFALL_LOG, or Debug when it is unset or not a severity name.
    static LogSeverity MinimumFromEnvironment();

private:
    LogSeverity minimum;
};

}  // namespace engine
