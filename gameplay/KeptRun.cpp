/*
 * Turns the state of an interrupted run into text and back. Encode writes the run as JSON, keeps
 * that JSON as a string inside an outer object and stores a checksum of the string beside it.
 * Decode goes the other way in a fixed order: format, version, checksum, and only then the inner
 * text, so fields are read only from a body whose checksum matched. The helpers report bad input
 * by throwing, and Decode turns such exceptions into an empty result with a message. The key names
 * are the contract between the two methods and must change together.
 */
#include "gameplay/KeptRun.h"

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

namespace hexfall {

namespace {

using nlohmann::json;

// Copies the representation instead of converting the value: 1.0f gives 1065353216, not 1. Copying
// through memcpy also avoids the undefined behaviour of reading a float through an integer
// pointer.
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

// The order r, g, b, a is the only thing that tells the components apart in the file; ColorFrom
// reads them by the same places.
json ColorJson(engine::Color c) {
    return json::array({Bits(c.r), Bits(c.g), Bits(c.b), Bits(c.a)});
}

engine::Color ColorFrom(const json& j) {
    if (!j.is_array() || j.size() != 4) throw std::runtime_error("a colour is not four reals");
    return {FromBits(j.at(0).get<std::uint32_t>()), FromBits(j.at(1).get<std::uint32_t>()),
            FromBits(j.at(2).get<std::uint32_t>()), FromBits(j.at(3).get<std::uint32_t>())};
}

// FNV-1a: enough to tell a damaged file from a whole one.
std::uint64_t Checksum(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    // Read as unsigned char so that bytes from 0x80 up are not sign-extended before the xor, which
    // would change the sum on platforms where char is signed. The multiplication wraps modulo
    // 2^64, which is well defined for unsigned integers.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

template <class T>
T Field(const json& j, const char* name) {
    // Puts the key's name into the error text. `contains` is also false when `j` is not an object,
    // so a body of the wrong kind ends here too; a value of an incompatible type throws from `get`
    // instead.
    if (!j.contains(name)) throw std::runtime_error(std::string("no ") + name);
    return j.at(name).get<T>();
}

}  // namespace

std::string KeptRun::Encode() const {
    json cellsJson = json::array();
    for (const KeptCell& c : cells) {
        cellsJson.push_back({{"index", c.index},
                             {"color", ColorJson(c.color)},
                             {"resistance", c.resistance},
                             {"initialResistance", c.initialResistance},
                             {"weight", c.weight},
                             {"multiplier", c.multiplier},
                             {"position", json::array({Bits(c.position.x), Bits(c.position.y)})}});
    }
    json colors = json::array();
    for (engine::Color c : lastAvailableColors) colors.push_back(ColorJson(c));
    const json body = {{"cells", cellsJson},
                       {"wavesCount", wavesCount},
                       {"ballsLaunchCount", ballsLaunchCount},
                       {"boosterScore", boosterScore},
                       {"boosterPrevScore", boosterPrevScore},
                       {"reviveUsed", reviveUsed},
                       {"launcherColor", ColorJson(launcherColor)},
                       {"pairCheck", pairCheck},
                       {"endOfTurnCount", endOfTurnCount},
                       {"fieldOffset", Bits(fieldOffset)},
                       {"lastAvailableColors", colors},
                       {"colorsMet", colorsMet},
                       {"random", randomState}};
    // The checksum covers exactly these characters. Keeping them as a string, not as a nested
    // object, lets Decode sum the same bytes without depending on how JSON would be written out
    // again.
    const std::string bodyText = body.dump();
    const json file = {{"format", FORMAT},
                       {"version", VERSION},
                       {"checksum", Checksum(bodyText)},
                       {"run", bodyText}};
    return file.dump() + "\n";
}

std::optional<KeptRun> KeptRun::Decode(std::string_view bytes, std::string& error) {
    try {
        const json file = json::parse(bytes);
        if (!file.is_object() || Field<std::string>(file, "format") != FORMAT) {
            error = "not a kept run";
            return std::nullopt;
        }
        const int version = Field<int>(file, "version");
        // Compared before the body is touched, so a file with another layout is reported by its
        // version and not by some missing field. Only equality passes: version 2 is refused just
        // as version 0 is.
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
        KeptRun run;
        for (const json& c : Field<json>(body, "cells")) {
            KeptCell cell;
            cell.index = Field<int>(c, "index");
            cell.color = ColorFrom(Field<json>(c, "color"));
            cell.resistance = Field<int>(c, "resistance");
            cell.initialResistance = Field<int>(c, "initialResistance");
            cell.weight = Field<int>(c, "weight");
            cell.multiplier = Field<bool>(c, "multiplier");
            const json position = Field<json>(c, "position");
            if (!position.is_array() || position.size() != 2)
                throw std::runtime_error("a position is not two reals");
            cell.position = {FromBits(position.at(0).get<std::uint32_t>()),
                             FromBits(position.at(1).get<std::uint32_t>())};
            // Zero is a valid index. The throw discards the cells read so far as well, because
            // `run` is local: a caller gets a whole run or none.
            if (cell.index < 0) throw std::runtime_error("a cell index is negative");
            run.cells.push_back(cell);
        }
        run.wavesCount = Field<int>(body, "wavesCount");
        run.ballsLaunchCount = Field<int>(body, "ballsLaunchCount");
        run.boosterScore = Field<int>(body, "boosterScore");
        run.boosterPrevScore = Field<int>(body, "boosterPrevScore");
        run.reviveUsed = Field<bool>(body, "reviveUsed");
        run.launcherColor = ColorFrom(Field<json>(body, "launcherColor"));
        run.pairCheck = Field<bool>(body, "pairCheck");
        run.endOfTurnCount = Field<int>(body, "endOfTurnCount");
        run.fieldOffset = FromBits(Field<std::uint32_t>(body, "fieldOffset"));
        for (const json& c : Field<json>(body, "lastAvailableColors"))
            run.lastAvailableColors.push_back(ColorFrom(c));
        // The one key that may be absent; the list then stays empty and decoding goes on. If it is
        // present with the wrong type, the file is still refused.
        if (body.contains("colorsMet")) run.colorsMet = Field<std::vector<int>>(body, "colorsMet");
        run.randomState = Field<std::string>(body, "random");
        // Both counters start at 1 in a new KeptRun, so 0 or less cannot come from normal
        // counting.
        if (run.wavesCount < 1 || run.ballsLaunchCount < 1)
            throw std::runtime_error("counters out of range");
        return run;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace hexfall
