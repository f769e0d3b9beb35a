/*
 * Turns a profile into the bytes of a save file and back, with an object graph as the middle step.
 * Saving builds the graph from the record, encodes it and appends a checksum; loading separates
 * the checksum, decodes the rest, requires the decoder to have used every byte, and only then maps
 * the graph onto a default record. Shapes are checked before values are read, so a damaged file
 * raises an error instead of giving a half-filled profile. The root's member list stands once in
 * the writing code and once in the reading code, and the two must change together.
 */
#include "progression/ProfileSerializer.h"

#include <fmt/format.h>

#include <initializer_list>
#include <utility>

#include "progression/SaveChecksum.h"
#include "progression/nrbf/Collections.h"
#include "progression/nrbf/FormatError.h"
#include "progression/nrbf/Reader.h"
#include "progression/nrbf/Writer.h"

namespace hexfall {

using nrbf::BinaryType;
using nrbf::ClrType;
using nrbf::FormatError;
using nrbf::Object;
using nrbf::PrimitiveType;
using nrbf::Record;
using nrbf::TypeInfo;
using nrbf::Value;

namespace {

// Pairs come out in ascending id order because the map is sorted, so equal maps give equal lists.
// The state is passed as a bare number here; its enumeration type goes separately to
// NewDictionary.
std::vector<std::pair<Value, Value>> SkinEntries(const std::map<std::int32_t, SKIN_STATE>& states) {
    std::vector<std::pair<Value, Value>> entries;
    entries.reserve(states.size());
    for (const auto& [id, state] : states) {
        entries.emplace_back(Value::Int32(id), Value::Int32(static_cast<std::int32_t>(state)));
    }
    return entries;
}

// Builds the place named in error messages, such as "Profile+ProfileData.highScore".
std::string Where(const Record& r, const char* member) {
    return fmt::format("{}.{}", r.className, member);
}

/// One member a record of a known class must declare, in order. `className` is the start of
/// the declared class name for class members, empty to accept any.
struct Expected {
    const char* name;
    BinaryType binaryType;
    // None turns off the comparison of primitive types, for members that are objects.
    PrimitiveType primitive = PrimitiveType::None;
    const char* className = "";
};

// These prefixes stop at the comma after the key type, so the assembly details and a dictionary's
// value type that follow it are not compared. The comma makes the key type's name match whole.
constexpr const char* DICTIONARY_OF_INT32 =
    "System.Collections.Generic.Dictionary`2[[System.Int32,";
constexpr const char* DICTIONARY_OF_STRING =
    "System.Collections.Generic.Dictionary`2[[System.String,";
constexpr const char* LIST_OF_INT32 = "System.Collections.Generic.List`1[[System.Int32,";

Expected Int32Member(const char* name) {
    return {name, BinaryType::Primitive, PrimitiveType::Int32};
}
Expected BooleanMember(const char* name) {
    return {name, BinaryType::Primitive, PrimitiveType::Boolean};
}

/// A damaged file can still parse: a changed member name would silently leave a field at its
/// default, so a record must have exactly the members of its class, with their types.
/// `optional` trailing members may be absent.
void RequireShape(const Record& r, std::initializer_list<Expected> members,
                  std::size_t optional = 0) {
    // The comparisons below need the declared types, so a record without them cannot be checked at
    // all.
    if (!r.typesKnown) {
        throw FormatError(fmt::format("{} was written without member types", r.className));
    }
    // The allowance is added to the actual count rather than subtracted from the expected one,
    // which keeps the unsigned arithmetic from going below zero. For a dictionary, with 4 expected
    // and 1 optional, 3 or 4 members pass, while 2 fails because 2 + 1 < 4.
    if (r.members.size() > members.size() || r.members.size() + optional < members.size()) {
        throw FormatError(fmt::format("{} has {} members rather than {}", r.className,
                                      r.members.size(), members.size()));
    }
    std::size_t i = 0;
    for (const Expected& e : members) {
        // Running out here can only mean that optional trailing members are absent, since the
        // count was checked above.
        if (i == r.members.size()) break;
        const nrbf::Member& m = r.members[i++];
        if (!(m.name == e.name)) {
            throw FormatError(fmt::format("{} has the member \"{}\" where \"{}\" belongs",
                                          r.className, m.name, e.name));
        }
        // An Int32 member must match in both kind and primitive type, while "Comparer" only has to
        // be a system class.
        const bool sameKind =
            m.type.binaryType == e.binaryType &&
            (e.primitive == PrimitiveType::None || m.type.primitive == e.primitive);
        const std::string_view declared = m.type.className;
        // A declared name shorter than the prefix yields a shorter piece, which compares unequal
        // and is refused. An empty prefix compares two empty pieces and passes.
        if (!sameKind || declared.substr(0, std::string_view(e.className).size()) != e.className) {
            throw FormatError(fmt::format("{} is not declared with its type", Where(r, e.name)));
        }
    }
}

// One shape serves every dictionary of the profile, as neither class member names a class. The
// pairs come last because only trailing members can be optional: a dictionary without pairs may
// lack them.
void RequireDictionaryShape(const Record& dict) {
    RequireShape(dict,
                 {Int32Member("Version"),
                  {"Comparer", BinaryType::SystemClass},
                  Int32Member("HashSize"),
                  {"KeyValuePairs", BinaryType::SystemClass}},
                 1);
}

/// The value of a member, or null when the record does not have it.
const Value* Find(const Record& r, const char* member) {
    const nrbf::Member* m = r.Find(member);
    return m ? &m->value : nullptr;
}

// `bits` comes in holding the field's current value and is left alone when the member is absent,
// so the field keeps its default.
void ReadPrimitive(const Record& r, const char* member, PrimitiveType type, std::uint64_t& bits) {
    const Value* v = Find(r, member);
    if (!v) return;
    // RequireShape looked at the declared type; this looks at the type the value itself carries.
    if (!v->IsPrimitive(type)) {
        throw FormatError(fmt::format("{} is not a {}", Where(r, member), nrbf::Name(type)));
    }
    bits = v->bits;
}

// The value passes through an unsigned 32-bit type in both directions so that a negative number is
// not sign-extended into the upper half: -1 travels as 0x00000000FFFFFFFF and comes back as -1.
void ReadInt32(const Record& r, const char* member, std::int32_t& out) {
    std::uint64_t bits = static_cast<std::uint32_t>(out);
    ReadPrimitive(r, member, PrimitiveType::Int32, bits);
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

// All 64 bits are used here, so NO_DATE and dates with their top bits set come through unchanged.
void ReadInt64(const Record& r, const char* member, std::int64_t& out) {
    auto bits = static_cast<std::uint64_t>(out);
    ReadPrimitive(r, member, PrimitiveType::Int64, bits);
    out = static_cast<std::int64_t>(bits);
}

void ReadBoolean(const Record& r, const char* member, bool& out) {
    std::uint64_t bits = out ? 1 : 0;
    ReadPrimitive(r, member, PrimitiveType::Boolean, bits);
    out = bits != 0;
}

/// A member holding a record of its declared class; null when absent or a null reference.
const Record* ReadRecord(const Record& r, const char* member) {
    // The member itself is needed, not just its value, because its declared type is compared
    // further down.
    const nrbf::Member* m = r.Find(member);
    if (!m || m->value.IsNull()) return nullptr;
    // A value that carries no object, such as a number, ends up in the same error as an object of
    // another kind.
    const Record* target = m->value.object ? m->value.object->AsRecord() : nullptr;
    if (!target) throw FormatError(fmt::format("{} is not a record", Where(r, member)));
    // RequireShape compared only the start of the declared name. Here the whole name must equal
    // that of the object actually referenced, generic arguments included.
    if (!(target->className == m->type.className)) {
        throw FormatError(fmt::format("{} holds a {}", Where(r, member), target->className));
    }
    return target;
}

/// The key/value pairs of a dictionary member, each pair and enumeration value of its shape.
std::vector<std::pair<const Value*, const Value*>> ReadDictionary(const Record& dict,
                                                                  const std::string& where) {
    // The shape has to be settled first: the code below takes the last member to be the pairs.
    RequireDictionaryShape(dict);
    // The result holds pointers rather than copies, so the graph must stay alive while the entries
    // are in use.
    auto entries = nrbf::DictionaryEntries(dict);
    for (const auto& [key, value] : entries) {
        for (const Value* v : {key, value}) {
            // Integer keys and counts carry no object and string keys are not records, so in
            // practice this picks out the enumeration values, whose number sits in "value__".
            const Record* e = v->object ? v->object->AsRecord() : nullptr;
            if (e) RequireShape(*e, {Int32Member("value__")});
        }
    }
    if (!entries.empty()) {
        // Entries were found, so the pairs member is present, and the shape check puts it last.
        // The elements are followed without null tests because the entries were taken from this
        // same array.
        const Value& pairs = dict.members.back().value;
        for (const Value& element : pairs.object->AsArray()->elements) {
            const Record& pair = *element.object->AsRecord();
            // Only the count and the names are compared, since the types differ between
            // dictionaries: skins map an integer to an enumeration, watched videos a string to an
            // integer.
            if (pair.members.size() != 2 || !(pair.members[0].name == "key") ||
                !(pair.members[1].name == "value")) {
                throw FormatError(where + ": a key/value pair does not have its shape");
            }
        }
    }
    return entries;
}

// A null dictionary leaves `out` as it was, which is empty for the fresh record that FromGraph
// fills.
void ReadSkinStates(const Record& r, const char* member, std::map<std::int32_t, SKIN_STATE>& out) {
    const Record* dict = ReadRecord(r, member);
    if (!dict) return;
    const std::string where = Where(r, member);
    for (const auto& [key, value] : ReadDictionary(*dict, where)) {
        // A repeated key keeps its last value, as assigning it again would.
        out[nrbf::Int32Of(*key, where)] = static_cast<SKIN_STATE>(nrbf::Int32Of(*value, where));
    }
}

}  // namespace

ProfileSerializer::ProfileSerializer(std::string library) : library(std::move(library)) {}

// The nested objects are built first and the root's members added at the end, because those
// members refer to them. The library name matters only here; FromGraph does not compare it.
nrbf::Graph ProfileSerializer::ToGraph(const ProfileData& data) const {
    nrbf::Graph g;
    const ClrType int32 = ClrType::Int32();
    const ClrType skin = ClrType::Enum(SKIN_STATE_ENUM, library);

    Object& root = g.NewRecord(PROFILE_CLASS, library);
    g.SetRoot(&root);
    // Both skin dictionaries share the runtime's default comparer instance.
    Object& intComparer = nrbf::NewEqualityComparer(g, int32);
    Object& balls = nrbf::NewDictionary(g, int32, skin, intComparer, SkinEntries(data.ballStates));
    Object& themes =
        nrbf::NewDictionary(g, int32, skin, intComparer, SkinEntries(data.themeStates));
    Object& achieved = nrbf::NewInt32List(g, data.achievedIds);

    Object& tuto = g.NewRecord(TUTO_CLASS, library);
    tuto.AsRecord()->Add("notMatchingColorTutoProc", TypeInfo::Of(PrimitiveType::Boolean),
                         Value::Boolean(data.tutoData.notMatchingColorTutoProc));

    std::vector<std::pair<Value, Value>> ivs;
    ivs.reserve(data.watchedIvs.size());
    // A string is an object of its own in the graph and the pair refers to it, while the count is
    // stored in the value directly.
    for (const auto& [key, count] : data.watchedIvs) {
        ivs.emplace_back(Value::Of(&g.NewString(key)), Value::Int32(count));
    }
    // Keys are strings here, so the integer comparer shared by the skin dictionaries cannot be
    // used.
    Object& watched = nrbf::NewDictionary(g, ClrType::String(), int32,
                                          nrbf::NewEqualityComparer(g, ClrType::String()), ivs);

    Object& notif = g.NewRecord(NOTIF_CLASS, library);
    notif.AsRecord()->Add("firstNotifDisplayed", TypeInfo::Of(PrimitiveType::Boolean),
                          Value::Boolean(data.notifData.firstNotifDisplayed));

    const TypeInfo i32 = TypeInfo::Of(PrimitiveType::Int32);
    const TypeInfo boolean = TypeInfo::Of(PrimitiveType::Boolean);
    // Takes the declared type name from the object just built, so the two agree, as ReadRecord
    // demands when the file is loaded.
    auto systemClass = [](const Object& o) {
        return TypeInfo::SystemClass(o.AsRecord()->className);
    };
    Record& r = *root.AsRecord();
    // Names, types and order from here on must match the list in FromGraph, which is compared
    // position by position with no optional member. A member added on one side only would make new
    // saves fail to load.
    r.members.reserve(17);
    r.Add("highScore", i32, Value::Int32(data.highScore));
    r.Add("gamePlayed", i32, Value::Int32(data.gamePlayed));
    r.Add("bubblesCollected", i32, Value::Int32(data.bubblesCollected));
    r.Add("ballStates", systemClass(balls), Value::Of(&balls));
    r.Add("themeId", i32, Value::Int32(data.themeId));
    r.Add("ballId", i32, Value::Int32(data.ballId));
    r.Add("themeStates", systemClass(themes), Value::Of(&themes));
    r.Add("achievedIds", systemClass(achieved), Value::Of(&achieved));
    r.Add("hideCLUF", boolean, Value::Boolean(data.hideCLUF));
    r.Add("hideRate", boolean, Value::Boolean(data.hideRate));
    r.Add("rateLater", i32, Value::Int32(data.rateLater));
    r.Add("lastDate", TypeInfo::Of(PrimitiveType::Int64), Value::Int64(data.lastDate));
    r.Add("consecutiveDaysPlayed", i32, Value::Int32(data.consecutiveDaysPlayed));
    r.Add("tutoData", TypeInfo::Class(TUTO_CLASS, library), Value::Of(&tuto));
    r.Add("watchedIvs", systemClass(watched), Value::Of(&watched));
    r.Add("soundActive", boolean, Value::Boolean(data.soundActive));
    r.Add("notifData", TypeInfo::Class(NOTIF_CLASS, library), Value::Of(&notif));
    return g;
}

// Fills a default record member by member. What is null in the file is skipped and keeps its
// default; what has the wrong shape raises an error, and no partial record is returned.
ProfileData ProfileSerializer::FromGraph(const nrbf::Graph& graph) const {
    const Record* root = graph.Root() ? graph.Root()->AsRecord() : nullptr;
    // A missing root, a root that is not a record and a record of another class all give
    // NotAProfileError, which keeps "another kind of data" apart from a format error.
    if (!root || root->className != PROFILE_CLASS) {
        throw NotAProfileError(fmt::format("the root object is {} rather than {}",
                                           root ? root->className : "not a class record",
                                           PROFILE_CLASS));
    }
    const Record& r = *root;
    // Runs before any value is read. With no optional members allowed, all 17 must be there, so
    // past this point a class member can be null but not absent.
    RequireShape(
        r, {
               Int32Member("highScore"),
               Int32Member("gamePlayed"),
               Int32Member("bubblesCollected"),
               {"ballStates", BinaryType::SystemClass, PrimitiveType::None, DICTIONARY_OF_INT32},
               Int32Member("themeId"),
               Int32Member("ballId"),
               {"themeStates", BinaryType::SystemClass, PrimitiveType::None, DICTIONARY_OF_INT32},
               {"achievedIds", BinaryType::SystemClass, PrimitiveType::None, LIST_OF_INT32},
               BooleanMember("hideCLUF"),
               BooleanMember("hideRate"),
               Int32Member("rateLater"),
               {"lastDate", BinaryType::Primitive, PrimitiveType::Int64},
               Int32Member("consecutiveDaysPlayed"),
               {"tutoData", BinaryType::Class, PrimitiveType::None, TUTO_CLASS},
               {"watchedIvs", BinaryType::SystemClass, PrimitiveType::None, DICTIONARY_OF_STRING},
               BooleanMember("soundActive"),
               {"notifData", BinaryType::Class, PrimitiveType::None, NOTIF_CLASS},
           });
    ProfileData data;
    ReadInt32(r, "highScore", data.highScore);
    ReadInt32(r, "gamePlayed", data.gamePlayed);
    ReadInt32(r, "bubblesCollected", data.bubblesCollected);
    ReadSkinStates(r, "ballStates", data.ballStates);
    ReadInt32(r, "themeId", data.themeId);
    ReadInt32(r, "ballId", data.ballId);
    ReadSkinStates(r, "themeStates", data.themeStates);
    if (const Record* list = ReadRecord(r, "achievedIds")) {
        RequireShape(*list, {{"_items", BinaryType::PrimitiveArray, PrimitiveType::Int32},
                             Int32Member("_size"),
                             Int32Member("_version")});
        // Going through AddAchievementId keeps the list free of duplicates even if the file holds
        // some: 3, 5, 3 is read as 3, 5.
        for (std::int32_t id : nrbf::Int32ListItems(*list)) data.AddAchievementId(id);
    }
    ReadBoolean(r, "hideCLUF", data.hideCLUF);
    ReadBoolean(r, "hideRate", data.hideRate);
    ReadInt32(r, "rateLater", data.rateLater);
    ReadInt64(r, "lastDate", data.lastDate);
    ReadInt32(r, "consecutiveDaysPlayed", data.consecutiveDaysPlayed);
    // Nested records get their own shape check, because the root's list covers only how they are
    // declared.
    if (const Record* tuto = ReadRecord(r, "tutoData")) {
        RequireShape(*tuto, {BooleanMember("notMatchingColorTutoProc")});
        ReadBoolean(*tuto, "notMatchingColorTutoProc", data.tutoData.notMatchingColorTutoProc);
    }
    if (const Record* dict = ReadRecord(r, "watchedIvs")) {
        const std::string where = Where(r, "watchedIvs");
        for (const auto& [key, value] : ReadDictionary(*dict, where)) {
            // The dictionary's declared name promises string keys, but each key is still tested,
            // so a null or an integer is refused before it is dereferenced.
            const std::string* text = key->object ? key->object->AsString() : nullptr;
            if (!text) throw FormatError(where + ": a key is not a string");
            data.watchedIvs[*text] = nrbf::Int32Of(*value, where);
        }
    }
    ReadBoolean(r, "soundActive", data.soundActive);
    if (const Record* notif = ReadRecord(r, "notifData")) {
        RequireShape(*notif, {BooleanMember("firstNotifDisplayed")});
        ReadBoolean(*notif, "firstNotifDisplayed", data.notifData.firstNotifDisplayed);
    }
    return data;
}

// The checksum has to come last, as it is appended to the finished message. If encoding raises an
// error, no checksum is added and `out` must not be used as a save.
void ProfileSerializer::Serialize(const ProfileData& data, std::vector<std::uint8_t>& out) const {
    nrbf::Writer().Write(ToGraph(data), out);
    SaveChecksum::Append(out);
}

std::vector<std::uint8_t> ProfileSerializer::Serialize(const ProfileData& data) const {
    std::vector<std::uint8_t> out;
    Serialize(data, out);
    return out;
}

// The result owns all its values, so it stays valid after the graph is destroyed on return.
ProfileData ProfileSerializer::Deserialize(std::span<const std::uint8_t> bytes) const {
    bool checked = false;
    // `checked` tells whether a checksum was found; `message` is the part left to decode.
    const std::span<const std::uint8_t> message = SaveChecksum::Message(bytes, checked);
    nrbf::Reader reader;
    nrbf::Graph graph = reader.Read(message);
    // Decoding must end exactly where the checksum begins: a message of 500 bytes of which 480
    // were read is refused.
    if (checked && reader.BytesRead() != message.size()) {
        throw FormatError("the message ends before its checksum");
    }
    // A .NET writer puts nothing after the message's end: anything there that is not a valid
    // checksum is damage (a trailer whose marker was hit, say), never to be skipped unchecked.
    if (!checked && reader.BytesRead() != message.size()) {
        // If 484 of 500 bytes were read, the error reports 16.
        throw FormatError(fmt::format("{} bytes after the message end are not a checksum",
                                      message.size() - reader.BytesRead()));
    }
    return FromGraph(graph);
}

}  // namespace hexfall
