// Cost of one analytics event on the main thread: formatting, the JSON line and its append.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/log/LogSink.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/JsonLinesAnalyticsSink.h"

namespace {

class DiscardSink : public engine::LogSink {
public:
    void Write(engine::LogSeverity, std::string_view) override {}
};

void BM_EventToFile(benchmark::State& state) {
    engine::ScopedLogSink quiet(std::make_shared<DiscardSink>());
    // The process id in the name keeps two runs at the same time from writing to one file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("hexfall-analytics-bench-" + std::to_string(::getpid()));
    hexfall::AnalyticsManager::SetService(std::make_shared<hexfall::JsonLinesAnalyticsSink>(path));
    // Only the call is timed: creating the sink and removing the file stay outside the loop.
    for (auto _ : state) hexfall::AnalyticsManager::LogAchievement("Collect 100 bubbles", 7, 3);
    // Cleared before the file is removed, so that no later event goes to a sink whose file is
    // gone.
    hexfall::AnalyticsManager::SetService(nullptr);
    std::filesystem::remove(path);
}
BENCHMARK(BM_EventToFile);

}  // namespace
