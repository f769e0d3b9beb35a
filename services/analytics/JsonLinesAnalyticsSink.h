#pragma once
// The game's local analytics service: appends every event to "analytics.jsonl" in the data
// folder as one JSON object per line,
//   {"event": <name>, "parameters": {<name>: <value>, ...}, "time": <game-clock seconds>}
// with the parameters in the order they were sent. The file only ever grows; a write that fails
// is logged once and the game goes on.

#include <filesystem>
#include <memory>
#include <string>

#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AppendingFileWriter.h"

namespace engine {
class DataFolder;
}

namespace hexfall {

class JsonLinesAnalyticsSink : public AnalyticsService {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    explicit JsonLinesAnalyticsSink(std::filesystem::path path);
    /// The sink writing FILE_NAME in `folder`; null (with a log line) when the folder cannot
    /// hold it.
    static std::shared_ptr<JsonLinesAnalyticsSink> InDataFolder(engine::DataFolder& folder);

    void Send(const AnalyticsEvent& event) override;

    /// The line written for `event`, without its newline.
    static std::string Line(const AnalyticsEvent& event);

    const std::filesystem::path& Path() const { return writer.Path(); }

private:
    AppendingFileWriter writer;
};

}  // namespace hexfall
