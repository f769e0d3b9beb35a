#pragma once
// Shortcuts for reading one record or a bare array of records from JSON text. A record type is
// read through its nlohmann `from_json` (field names as keys; declare it with
// NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT so that missing fields keep their defaults).
// Malformed text never throws out of here: the caller gets nothing plus a message.

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Vellum {

/// The object a bare JSON array is read through: `{"array": [...]}`.
template <class T>
struct Wrapper {
    std::vector<T> array;
};

template <class T>
void from_json(const nlohmann::json& json, Wrapper<T>& wrapper) {
    json.at("array").get_to(wrapper.array);
}

class JsonHelper {
public:
    JsonHelper() = delete;

    /// Nothing when `json` is exactly "Null"; otherwise `json` read into a `T`. Unreadable text
    /// also gives nothing, with the reason in `error` when it is given.
    template <class T>
    static std::optional<T> GetJsonObject(std::string_view json, std::string* error = nullptr) {
        if (json == "Null") return std::nullopt;
        std::optional<nlohmann::json> parsed = Parse(json, error);
        if (!parsed) return std::nullopt;
        try {
            return parsed->get<T>();
        } catch (const std::exception& e) {
            Fail(error, "JSON object does not fit the record", e);
            return std::nullopt;
        }
    }

    /// A bare JSON array of `T` ("[]" gives an empty list). Anything else gives an empty list,
    /// with the reason in `error` when it is given.
    template <class T>
    static std::vector<T> GetJsonArray(std::string_view json, std::string* error = nullptr) {
        std::optional<nlohmann::json> parsed = Parse(json, error);
        if (!parsed) return {};
        if (!parsed->is_array()) {
            if (error) *error = "JSON text is not an array";
            return {};
        }
        try {
            // Built as a value, not by splicing text, so the input cannot add fields around it.
            nlohmann::json wrapped = nlohmann::json::object();
            wrapped["array"] = std::move(*parsed);
            return wrapped.get<Wrapper<T>>().array;
        } catch (const std::exception& e) {
            Fail(error, "JSON array element does not fit the record", e);
            return {};
        }
    }

private:
    static std::optional<nlohmann::json> Parse(std::string_view json, std::string* error);
    static void Fail(std::string* error, std::string_view what, const std::exception& cause);
};

}  // namespace Vellum
