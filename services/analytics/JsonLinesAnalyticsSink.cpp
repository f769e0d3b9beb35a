/*
 * Turns an event into one line of JSON and hands it to the file writer, which does the opening,
 * rotating and failure logging. Line converts each parameter through ToJson, where floats pass
 * through text to keep their short decimal form. Send drops the result of Append, so the caller
 * does not learn of a lost line.
 */
#include "services/analytics/JsonLinesAnalyticsSink.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "services/analytics/AnalyticsEvent.h"

namespace hexfall {

namespace {

// A float written as the decimal it prints as (0.1f becomes 0.1, not 0.100000001490116).
double ShortestDouble(float value) {
    // Infinity and NaN have no JSON number; the library writes them as null.
    if (!std::isfinite(value)) return static_cast<double>(value);
    const std::string text = fmt::format("{0}", value);
    char* end = nullptr;
    const double result = std::strtod(text.c_str(), &end);
    // A partial parse, as under a locale with a decimal comma, falls back on the plain widening.
    return end == text.c_str() + text.size() ? result : static_cast<double>(value);
}

nlohmann::ordered_json ToJson(const AnalyticsValue& value) {
    struct Convert {
        nlohmann::ordered_json operator()(int v) const { return v; }
        nlohmann::ordered_json operator()(float v) const { return ShortestDouble(v); }
        nlohmann::ordered_json operator()(const std::string& v) const { return v; }
    };
    return std::visit(Convert{}, value);
}

}  // namespace

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path path, std::size_t maxBytes)
    : writer(std::move(path), maxBytes) {}

std::shared_ptr<JsonLinesAnalyticsSink> JsonLinesAnalyticsSink::InDataFolder(
    engine::DataFolder& folder) {
    engine::Result<std::filesystem::path> path = folder.Resolve(FILE_NAME);
    if (!path) {
        engine::Log::Error("analytics events are not stored: {0}", path.Error());
        return nullptr;
    }
    return std::make_shared<JsonLinesAnalyticsSink>(path.Value());
}

std::string JsonLinesAnalyticsSink::Line(const AnalyticsEvent& event) {
    // Made an object up front so that an event without parameters gives {} and not null. A
    // repeated name keeps its first position and takes the last value.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& [name, value] : event.parameters) parameters[name] = ToJson(value);
    nlohmann::ordered_json line;
    line["event"] = event.name;
    line["parameters"] = std::move(parameters);
    line["time"] = event.time;
    // Invalid UTF-8 in a text value is replaced rather than refused, so no event is lost.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLinesAnalyticsSink::Send(const AnalyticsEvent& event) {
    writer.Append(Line(event));
}

}  // namespace hexfall
