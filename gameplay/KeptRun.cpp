#include "gameplay/KeptRun.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <nlohmann/json.hpp>

#include "engine/core/Random.h"

namespace hexfall {

namespace {

using nlohmann::json;

std::uint32_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float FromBits(std::uint32_t u) {
    float f = 0.0f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

void AppendColor(std::string& out, engine::Color c) {
    fmt::format_to(std::back_inserter(out), "[{0},{1},{2},{3}]", Bits(c.r), Bits(c.g), Bits(c.b),
                   Bits(c.a));
}

/// `text` as a JSON string, escaped as the JSON library escapes it.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (u < 0x20)
                    fmt::format_to(std::back_inserter(out), "\\u{0:04x}", static_cast<unsigned>(u));
                else
                    out += ch;
        }
    }
    out += '"';
}

std::string Where(const std::string& where, const char* name) {
    return where.empty() ? std::string(name) : where + "." + name;
}

const json& Member(const json& j, const char* name, const std::string& where) {
    if (!j.is_object() || !j.contains(name)) throw std::runtime_error("no " + Where(where, name));
    return j.at(name);
}

/// A whole number from `low` to `high`; a real, a text or a number out of range is refused,
/// naming the field.
std::int64_t Whole(const json& v, std::int64_t low, std::int64_t high, const std::string& what) {
    std::int64_t n = 0;
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        n = u > static_cast<std::uint64_t>(high) ? high + 1 : static_cast<std::int64_t>(u);
    } else if (v.is_number_integer()) {
        n = v.get<std::int64_t>();
    } else {
        throw std::runtime_error(what + " is not a whole number");
    }
    if (n < low || n > high)
        throw std::runtime_error(fmt::format("{0} is out of range ({1} to {2})", what, low, high));
    return n;
}

int WholeField(const json& j, const char* name, std::int64_t low, std::int64_t high,
               const std::string& where = {}) {
    return static_cast<int>(Whole(Member(j, name, where), low, high, Where(where, name)));
}

bool Flag(const json& j, const char* name, const std::string& where = {}) {
    const json& v = Member(j, name, where);
    if (!v.is_boolean()) throw std::runtime_error(Where(where, name) + " is not true or false");
    return v.get<bool>();
}

/// A real kept as its 32-bit pattern; NaN, the infinities and values past `limit` are refused.
float Real(const json& v, float limit, const std::string& what) {
    const float f = FromBits(static_cast<std::uint32_t>(Whole(v, 0, 0xFFFFFFFFll, what)));
    if (!std::isfinite(f) || std::fabs(f) > limit)
        throw std::runtime_error(fmt::format("{0} is out of range (-{1} to {1})", what, limit));
    return f;
}

engine::Color ColorFrom(const json& j, const std::string& what) {
    if (!j.is_array() || j.size() != 4) throw std::runtime_error(what + " is not four reals");
    engine::Color c;
    float* parts[] = {&c.r, &c.g, &c.b, &c.a};
    for (std::size_t i = 0; i < 4; ++i) {
        *parts[i] = Real(j.at(i), 1.0f, what);
        if (*parts[i] < 0.0f) throw std::runtime_error(what + " is out of range (0 to 1)");
    }
    return c;
}

const json& List(const json& j, const char* name, std::size_t most, const std::string& where = {}) {
    const json& v = Member(j, name, where);
    if (!v.is_array()) throw std::runtime_error(Where(where, name) + " is not a list");
    if (v.size() > most)
        throw std::runtime_error(
            fmt::format("{0} has {1} entries, over {2}", Where(where, name), v.size(), most));
    return v;
}

// FNV-1a: enough to tell a damaged file from a whole one.
std::uint64_t Checksum(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

template <class T>
T Field(const json& j, const char* name) {
    if (!j.contains(name)) throw std::runtime_error(std::string("no ") + name);
    return j.at(name).get<T>();
}

}  // namespace

std::string KeptRun::Encode(const RunState& run) {
    // Written by hand, byte for byte what the JSON library writes for the same values (its
    // objects list their keys in byte order): a file is made at every end of turn, and
    // building a document for it first cost more than the rest of the turn's work.
    std::string body;
    body.reserve(160 + run.cells.size() * 150);
    auto out = std::back_inserter(body);
    fmt::format_to(out, R"({{"ballsLaunchCount":{0},"boosterPrevScore":{1},"boosterScore":{2},)"
                        R"("cells":[)",
                   run.ballsLaunchCount, run.boosterPrevScore, run.boosterScore);
    for (std::size_t i = 0; i < run.cells.size(); ++i) {
        const RunCell& c = run.cells[i];
        if (i > 0) body += ',';
        body += R"({"color":)";
        AppendColor(body, c.color);
        fmt::format_to(out,
                       R"(,"index":{0},"initialResistance":{1},"multiplier":{2},)"
                       R"("position":[{3},{4}],"resistance":{5},"weight":{6}}})",
                       c.index, c.initialResistance, c.multiplier, Bits(c.position.x),
                       Bits(c.position.y), c.resistance, c.weight);
    }
    body += R"(],"colorsMet":[)";
    for (std::size_t i = 0; i < run.colorsMet.size(); ++i) {
        if (i > 0) body += ',';
        fmt::format_to(out, "{0}", run.colorsMet[i]);
    }
    fmt::format_to(out, R"(],"endOfTurnCount":{0},"fieldOffset":{1},"lastAvailableColors":[)",
                   run.endOfTurnCount, Bits(run.fieldOffset));
    for (std::size_t i = 0; i < run.lastAvailableColors.size(); ++i) {
        if (i > 0) body += ',';
        AppendColor(body, run.lastAvailableColors[i]);
    }
    body += R"(],"launcherColor":)";
    AppendColor(body, run.launcherColor);
    fmt::format_to(out, R"(,"pairCheck":{0},"random":)", run.pairCheck);
    AppendJsonString(body, run.randomState);
    fmt::format_to(out, R"(,"reviveUsed":{0},"wavesCount":{1}}})", run.reviveUsed, run.wavesCount);

    std::string file;
    file.reserve(body.size() + body.size() / 4 + 96);
    fmt::format_to(std::back_inserter(file), R"({{"checksum":{0},"format":)", Checksum(body));
    AppendJsonString(file, FORMAT);
    file += R"(,"run":)";
    AppendJsonString(file, body);
    fmt::format_to(std::back_inserter(file), R"(,"version":{0}}})", VERSION);
    file += '\n';
    return file;
}

std::optional<RunState> KeptRun::Decode(std::string_view bytes, std::string& error) {
    try {
        const json file = json::parse(bytes);
        if (!file.is_object() || Field<std::string>(file, "format") != FORMAT) {
            error = "not a kept run";
            return std::nullopt;
        }
        const int version = Field<int>(file, "version");
        if (version != VERSION) {
            error = "version " + std::to_string(version) + ", this build reads " +
                    std::to_string(VERSION);
            return std::nullopt;
        }
        const std::string bodyText = Field<std::string>(file, "run");
        if (Checksum(bodyText) != Field<std::uint64_t>(file, "checksum")) {
            error = "checksum does not match";
            return std::nullopt;
        }
        const json body = json::parse(bodyText);
        RunState run;
        std::vector<bool> taken(MAX_CELLS, false);
        const json& cells = List(body, "cells", MAX_CELLS);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const json& c = cells[i];
            const std::string where = fmt::format("cells[{0}]", i);
            RunCell cell;
            cell.index = WholeField(c, "index", 0, MAX_CELLS - 1, where);
            cell.slot = cell.index;
            if (taken[static_cast<std::size_t>(cell.index)])
                throw std::runtime_error(where + ".index is taken by another cell");
            taken[static_cast<std::size_t>(cell.index)] = true;
            cell.color = ColorFrom(Member(c, "color", where), where + ".color");
            cell.resistance = WholeField(c, "resistance", 0, MAX_NUMBER, where);
            cell.initialResistance = WholeField(c, "initialResistance", 0, MAX_NUMBER, where);
            cell.weight = WholeField(c, "weight", 0, MAX_WEIGHT, where);
            cell.multiplier = Flag(c, "multiplier", where);
            const json& position = Member(c, "position", where);
            if (!position.is_array() || position.size() != 2)
                throw std::runtime_error(where + ".position is not two reals");
            cell.position = {Real(position.at(0), MAX_DISTANCE, where + ".position"),
                             Real(position.at(1), MAX_DISTANCE, where + ".position")};
            run.cells.push_back(cell);
        }
        run.wavesCount = WholeField(body, "wavesCount", 1, MAX_WAVES);
        run.ballsLaunchCount =
            WholeField(body, "ballsLaunchCount", 1, MAX_START_BALLS + run.wavesCount);
        run.boosterScore = WholeField(body, "boosterScore", 0, MAX_BOOSTER_SCORE);
        run.boosterPrevScore = WholeField(body, "boosterPrevScore", 0, MAX_BOOSTER_SCORE);
        run.reviveUsed = Flag(body, "reviveUsed");
        run.launcherColor = ColorFrom(Member(body, "launcherColor", {}), "launcherColor");
        run.pairCheck = Flag(body, "pairCheck");
        run.endOfTurnCount = WholeField(body, "endOfTurnCount", 0, MAX_TURNS_PER_LINE);
        run.fieldOffset = Real(Member(body, "fieldOffset", {}), MAX_DISTANCE, "fieldOffset");
        const json& colors = List(body, "lastAvailableColors", MAX_AVAILABLE_COLORS);
        for (std::size_t i = 0; i < colors.size(); ++i)
            run.lastAvailableColors.push_back(
                ColorFrom(colors[i], fmt::format("lastAvailableColors[{0}]", i)));
        if (body.contains("colorsMet")) {
            const json& met = List(body, "colorsMet", MAX_COLORS);
            for (std::size_t i = 0; i < met.size(); ++i)
                run.colorsMet.push_back(static_cast<int>(
                    Whole(met[i], 0, MAX_COLORS - 1, fmt::format("colorsMet[{0}]", i))));
        }
        const json& random = Member(body, "random", {});
        if (!random.is_string()) throw std::runtime_error("random is not a text");
        run.randomState = random.get<std::string>();
        if (engine::Random::StateIsStuck(run.randomState))
            throw std::runtime_error("random is a generator state stuck at zero");
        return run;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace hexfall
