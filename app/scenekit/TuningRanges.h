#pragma once
// The valid range of every tuning value in assets/Tuning, in one table, and the check that a
// tuning file keeps to it. A value outside its range, or of another type, would give a game that
// never ends, never finishes a turn or freezes the start, so the game refuses to start with it.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace hexfall {

enum class TuningKind {
    INTEGER,  ///< a whole number in [min, max]
    NUMBER,   ///< any number in [min, max]
    LIST,     ///< a list of [min, max] entries; "key[]" or "key[].field" rows check them
    COLOR,    ///< [r, g, b] or [r, g, b, a], each in [0, 1]
};

struct TuningRange {
    const char* file;  ///< the file's name in Tuning/, without ".json"
    /// A key of the file's top object; "a.b" for a key of a nested object, "a[]" for each
    /// entry of a list, "a[].b" for a key of each object of a list.
    const char* key;
    TuningKind kind;
    double min;
    double max;
};

/// Every row of the table, file by file.
const std::vector<TuningRange>& TuningRanges();
/// The names of the files the table covers.
std::vector<std::string> TuningFiles();

/// Everything wrong with the tuning object read from `Tuning/<file>.json`, one sentence each
/// naming the file, the key and the range. A missing key is fine (the code's default is
/// valid); a key the table does not know is reported by UnknownTuningKeys.
std::vector<std::string> CheckTuning(const std::string& file, const nlohmann::json& tuning);
/// Keys of the top object that no row names (most likely misspelt).
std::vector<std::string> UnknownTuningKeys(const std::string& file, const nlohmann::json& tuning);

}  // namespace hexfall
