#pragma once
// The game's local analytics service: appends every event to "analytics.jsonl" in the data
// folder as one JSON object per line,
//   {"event": <name>, "parameters": {<name>: <value>, ...}, "time": <game-clock seconds>}
// with the parameters in the order they were sent. Lines are only ever appended; past MAX_BYTES
// the file becomes "analytics.jsonl.1" (replacing an older one) and a new one starts. A write
// that fails is logged once and the game goes on.

#include <cstddef>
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
    /// Years of play for one player; the file and its rotated copy stay under twice this.
    static constexpr std::size_t MAX_BYTES = std::size_t{4} << 20;

    explicit JsonLinesAnalyticsSink(std::filesystem::path path, std::size_t maxBytes = MAX_BYTES);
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
