/*
 * Parses JSON text for the header's templates, turning parser exceptions into an empty result and
 * an optional message.
 */
#include "framework/util/JsonHelper.h"

namespace Vellum {

std::optional<nlohmann::json> JsonHelper::Parse(std::string_view json, std::string* error) {
    try {
        return nlohmann::json::parse(json.begin(), json.end());
    } catch (const std::exception& e) {
        Fail(error, "invalid JSON text", e);
        return std::nullopt;
    }
}

void JsonHelper::Fail(std::string* error, std::string_view what, const std::exception& cause) {
    // Callers that pass no `error` get only the empty result.
    if (error == nullptr) return;
    *error = std::string(what) + ": " + cause.what();
}

}  // namespace Vellum
