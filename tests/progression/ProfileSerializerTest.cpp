// The profile record against its save-file form: round trips, the exact record shapes of the
// file, and the leniency the reader owes to files written by other builds.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "progression/ProfileSerializer.h"
#include "progression/SaveChecksum.h"
#include "progression/nrbf/Collections.h"
#include "progression/nrbf/FormatError.h"
#include "progression/nrbf/Reader.h"
#include "progression/nrbf/Writer.h"
#include "tests/progression/NrbfSampleFolder.h"
#include "tests/progression/ProfileSamples.h"

using namespace hexfall;

namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;

// The result is dereferenced without a check, so this suits graphs whose root is a record, as in a
// profile. It refers into the graph, so edits through it change what `Reload` writes and it must
// not outlive the graph.
nrbf::Record& Root(nrbf::Graph& g) {
    return *g.Root()->AsRecord();
}

// Finds the first member with that name and returns it by reference, so the fault cases can
// rewrite a member in place. A missing name is reported as a test failure but does not stop the
// test, because a function that returns a value cannot use the fatal `ASSERT_` macros.
nrbf::Member& MemberOf(nrbf::Record& r, const std::string& name) {
    for (nrbf::Member& m : r.members) {
        if (m.name == name) return m;
    }
    ADD_FAILURE() << "no member " << name;
    // Static, so the reference returned after a failed lookup stays valid. It is one object shared
    // by later failed lookups, so whatever a caller writes to it remains there.
    static nrbf::Member none;
    return none;
}

// The empty record has every field at its default and the full one has every field away from it. A
// field that the writer or the reader skips would come back as its default and break the second
// comparison.
TEST(ProfileSerializer, RoundTripsEmptyAndFullRecords) {
    const ProfileSerializer serializer;
    for (const ProfileData& data : {ProfileData{}, FullProfile(40, 30)}) {
        const std::vector<std::uint8_t> bytes = serializer.Serialize(data);
        EXPECT_EQ(serializer.Deserialize(bytes), data);
    }
}

// The library name is part of the file but does not decide whether it is a profile: the bytes are
// written under one name and read by a serializer that holds the default one.
TEST(ProfileSerializer, ReadsAnyLibraryName) {
    const ProfileSerializer other(
        "Another.Game, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null");
    const std::vector<std::uint8_t> bytes = other.Serialize(FullProfile(3, 3));
    nrbf::Graph g = nrbf::Reader().Read(bytes);
    // Shows that the other name really reached the file. Without this, the next check could pass
    // because both serializers wrote the default name.
    EXPECT_EQ(Root(g).library, other.Library());
    EXPECT_EQ(ProfileSerializer().Deserialize(bytes), FullProfile(3, 3));
}

// Order is part of the contract, not just presence: the `MembersReordered` fault below swaps two
// of these members and must be refused.
TEST(ProfileSerializer, RootHasTheSeventeenMembersInDeclarationOrder) {
    nrbf::Graph g = nrbf::Reader().Read(ProfileSerializer().Serialize(FullProfile(2, 2)));
    const nrbf::Record& r = Root(g);
    EXPECT_EQ(r.className, "Profile+ProfileData");
    EXPECT_EQ(r.library, ProfileSerializer::DEFAULT_LIBRARY);
    struct Expected {
        const char* name;
        BinaryType type;
        PrimitiveType primitive;
    };
    // `SystemClass` marks types of the runtime's own library and `Class` those of the game's
    // library. Only a `Primitive` member carries a primitive type, so the others expect `None`.
    const Expected expected[] = {
        {"highScore", BinaryType::Primitive, PrimitiveType::Int32},
        {"gamePlayed", BinaryType::Primitive, PrimitiveType::Int32},
        {"bubblesCollected", BinaryType::Primitive, PrimitiveType::Int32},
        {"ballStates", BinaryType::SystemClass, PrimitiveType::None},
        {"themeId", BinaryType::Primitive, PrimitiveType::Int32},
        {"ballId", BinaryType::Primitive, PrimitiveType::Int32},
        {"themeStates", BinaryType::SystemClass, PrimitiveType::None},
        {"achievedIds", BinaryType::SystemClass, PrimitiveType::None},
        {"hideCLUF", BinaryType::Primitive, PrimitiveType::Boolean},
        {"hideRate", BinaryType::Primitive, PrimitiveType::Boolean},
        {"rateLater", BinaryType::Primitive, PrimitiveType::Int32},
        {"lastDate", BinaryType::Primitive, PrimitiveType::Int64},
        {"consecutiveDaysPlayed", BinaryType::Primitive, PrimitiveType::Int32},
        {"tutoData", BinaryType::Class, PrimitiveType::None},
        {"watchedIvs", BinaryType::SystemClass, PrimitiveType::None},
        {"soundActive", BinaryType::Primitive, PrimitiveType::Boolean},
        {"notifData", BinaryType::Class, PrimitiveType::None},
    };
    // Fatal, because the loop runs over the record's members and uses the same index into
    // `expected`; a record with more members would read past the table.
    ASSERT_EQ(r.members.size(), std::size(expected));
    for (std::size_t i = 0; i < r.members.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(r.members[i].name, expected[i].name);
        EXPECT_EQ(r.members[i].type.binaryType, expected[i].type);
        EXPECT_EQ(r.members[i].type.primitive, expected[i].primitive);
    }
    const std::string& lib = r.library;
    // Each type argument of a generic name carries its own library. `Dictionary` is a system type,
    // yet its `SKIN_STATE` argument names the game's library while `Int32` names the runtime's.
    const std::string M = nrbf::MSCORLIB;
    EXPECT_EQ(r.Find("ballStates")->type.className,
              "System.Collections.Generic.Dictionary`2[[System.Int32, " + M + "],[SKIN_STATE, " +
                  lib + "]]");
    EXPECT_EQ(r.Find("watchedIvs")->type.className,
              "System.Collections.Generic.Dictionary`2[[System.String, " + M + "],[System.Int32, " +
                  M + "]]");
    EXPECT_EQ(r.Find("achievedIds")->type.className,
              "System.Collections.Generic.List`1[[System.Int32, " + M + "]]");
    EXPECT_EQ(r.Find("tutoData")->type, nrbf::TypeInfo::Class("Profile+TutoData", lib));
    EXPECT_EQ(r.Find("notifData")->type, nrbf::TypeInfo::Class("Profile+NotifData", lib));
    // The skin dictionaries share the runtime's one default comparer, as .NET writes them.
    EXPECT_EQ(r.Find("ballStates")->value.object->AsRecord()->Find("Comparer")->value.object,
              r.Find("themeStates")->value.object->AsRecord()->Find("Comparer")->value.object);
}

// Follows one dictionary down through its nested records: dictionary, array of pairs, pair, enum
// record. The two keys are 4 and 9, so the second pair can be told from the first by value.
TEST(ProfileSerializer, SkinStatesAreEnumRecordsInKeyValuePairs) {
    ProfileData data;
    data.ballStates = {{4, SKIN_STATE::NEW}, {9, SKIN_STATE::UNLOCKED}};
    nrbf::Graph g = nrbf::Reader().Read(ProfileSerializer().Serialize(data));
    const nrbf::Record& dict = *Root(g).Find("ballStates")->value.object->AsRecord();
    // Two entries give a `Version` of 2. The `HashSize` is 3 because the smallest table the
    // runtime makes holds up to three entries, as `GrowthFollowsTheRuntime` checks.
    EXPECT_EQ(dict.Find("Version")->value.AsInt32(), 2);
    EXPECT_EQ(dict.Find("HashSize")->value.AsInt32(), 3);
    const nrbf::Member* pairs = dict.Find("KeyValuePairs");
    ASSERT_NE(pairs, nullptr);
    const nrbf::Array& array = *pairs->value.object->AsArray();
    ASSERT_EQ(array.elements.size(), 2u);
    // The pair type is named twice in the file, once by the member and once by the array. The two
    // must agree apart from the `[]` suffix.
    EXPECT_EQ(pairs->type.className, array.elementType.className + "[]");
    for (const nrbf::Value& element : array.elements) {
        const nrbf::Object& pair = *element.object;
        EXPECT_TRUE(pair.valueType);
        // .NET gives negative ids to value types that it writes in place, and both a pair and an
        // enum are value types.
        EXPECT_LT(pair.id, 0);
        const nrbf::Record& p = *pair.AsRecord();
        // The pair is a system class even though the enum in its `value` member belongs to the
        // game's library.
        EXPECT_TRUE(p.IsSystemClass());
        ASSERT_EQ(p.members.size(), 2u);
        EXPECT_EQ(p.members[0].name, "key");
        EXPECT_EQ(p.members[1].name, "value");
        EXPECT_EQ(p.members[1].type,
                  nrbf::TypeInfo::Class("SKIN_STATE", ProfileSerializer::DEFAULT_LIBRARY));
        const nrbf::Object& state = *p.members[1].value.object;
        EXPECT_TRUE(state.valueType);
        ASSERT_EQ(state.AsRecord()->members.size(), 1u);
        // `value__` is the name the .NET runtime gives the field that holds an enum's number.
        EXPECT_EQ(state.AsRecord()->members[0].name, "value__");
    }
    const nrbf::Record& second = *array.elements[1].object->AsRecord();
    EXPECT_EQ(second.members[0].value.AsInt32(), 9);
    // The number lies two records below the array: the pair's `value` is a `SKIN_STATE` record,
    // and that record's only member holds 1 for `UNLOCKED`.
    EXPECT_EQ(second.members[1].value.object->AsRecord()->members[0].value.AsInt32(), 1);
}

// Five ids do not fit the first capacity of 4, so it doubles to 8. The array is written with 8
// elements and `_size` 5, and a reader that ignored `_size` would return three spare slots as ids.
TEST(ProfileSerializer, AchievedIdsUseTheListFormWithSpareCapacity) {
    ProfileData data;
    data.achievedIds = {7, 3, 11, 2, 5};
    nrbf::Graph g = nrbf::Reader().Read(ProfileSerializer().Serialize(data));
    const nrbf::Record& list = *Root(g).Find("achievedIds")->value.object->AsRecord();
    ASSERT_EQ(list.members.size(), 3u);
    EXPECT_EQ(list.members[0].name, "_items");
    EXPECT_EQ(list.members[0].type, nrbf::TypeInfo::ArrayOf(PrimitiveType::Int32));
    EXPECT_EQ(list.members[1].name, "_size");
    EXPECT_EQ(list.members[2].name, "_version");
    const nrbf::Array& items = *list.members[0].value.object->AsArray();
    // The ids are stored as a packed array of primitives, without a record for each element.
    EXPECT_EQ(items.form, nrbf::ArrayForm::SinglePrimitive);
    EXPECT_EQ(items.elements.size(), 8u);
    EXPECT_EQ(list.members[1].value.AsInt32(), 5);
    EXPECT_EQ(nrbf::Int32ListItems(list), data.achievedIds);
}

// Checks the counts around each growth step. Three entries fit a table of 3 and the fourth moves
// it to 7; a list goes from 4 to 8 at its fifth item and reaches 64 by its 33rd. Sizes that differ
// would still read back, but the file would no longer match what .NET writes.
TEST(DotNetCollections, GrowthFollowsTheRuntime) {
    const std::pair<std::size_t, std::int32_t> hashSizes[] = {
        {0, 0},   {1, 3},   {3, 3},    {4, 7},     {7, 7},     {8, 17},    {17, 17},
        {18, 37}, {38, 89}, {90, 197}, {198, 431}, {432, 919}, {920, 1931}};
    for (auto [count, size] : hashSizes) EXPECT_EQ(nrbf::DictionaryHashSize(count), size) << count;
    const std::pair<std::size_t, std::int32_t> capacities[] = {{0, 0}, {1, 4},  {4, 4},
                                                               {5, 8}, {9, 16}, {33, 64}};
    for (auto [count, cap] : capacities) EXPECT_EQ(nrbf::ListCapacity(count), cap) << count;
}

// --- the reader's leniency ----------------------------------------------------------------

class ProfileFileVariants : public ::testing::Test {
protected:
    // Each test starts from a valid profile graph with the ids 4, 3, 2, 1, five entries in each
    // skin dictionary and three watched videos. The tests edit the graph and then load it through
    // `Reload`.
    ProfileFileVariants() : graph(nrbf::Reader().Read(serializer.Serialize(FullProfile(5, 4)))) {}

    // Writes the graph with the plain writer, which adds no checksum trailer. The reader accepts
    // such a file, so an edit is judged by its shape and is not stopped earlier by a checksum
    // mismatch.
    ProfileData Reload() { return serializer.Deserialize(nrbf::Writer().Write(graph)); }

    // Must stay above `graph`: members are initialised in the order of declaration, and the
    // constructor uses the serializer to build the graph.
    ProfileSerializer serializer;
    nrbf::Graph graph;
};

TEST_F(ProfileFileVariants, NullCollectionsAndRecordsReadAsEmpty) {
    for (const char* name :
         {"ballStates", "themeStates", "achievedIds", "tutoData", "watchedIvs", "notifData"}) {
        // Only the value becomes null. The member keeps its name, place and declared type, so the
        // record still has the shape the reader expects.
        MemberOf(Root(graph), name).value = nrbf::Value::Null();
    }
    ProfileData expected = FullProfile(5, 4);
    expected.ballStates.clear();
    expected.themeStates.clear();
    expected.achievedIds.clear();
    expected.watchedIvs.clear();
    expected.tutoData = {};
    expected.notifData = {};
    EXPECT_EQ(Reload(), expected);
}

// .NET leaves `KeyValuePairs` out when a dictionary has never held an entry, so its absence means
// empty and not damaged. The other fields must still load.
TEST_F(ProfileFileVariants, DictionaryWithoutKeyValuePairsIsEmpty) {
    nrbf::Record& dict = *MemberOf(Root(graph), "watchedIvs").value.object->AsRecord();
    std::erase_if(dict.members, [](const nrbf::Member& m) { return m.name == "KeyValuePairs"; });
    ProfileData expected = FullProfile(5, 4);
    expected.watchedIvs.clear();
    EXPECT_EQ(Reload(), expected);
}

// A .NET writer puts nothing after the end record, so a tail that is not a valid checksum is
// damage: otherwise hitting the trailer's marker would let changed values load unchecked.
TEST_F(ProfileFileVariants, BytesAfterTheEndRecordThatAreNoChecksumAreFormatErrors) {
    const std::vector<std::uint8_t> saved = serializer.Serialize(FullProfile(5, 4));
    // `Serialize` writes the message and then a trailer of fixed size, so this is both the length
    // of the message and the index of the trailer's first byte.
    const std::size_t message = saved.size() - SaveChecksum::SIZE;
    // Taken from a much larger profile so that it is longer than `message`; the last case below
    // needs the bytes beyond that point.
    const std::vector<std::uint8_t> longer =
        nrbf::Writer().Write(serializer.ToGraph(FullProfile(60, 40)));
    struct Tail {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Tail> tails;
    tails.push_back({"marker hit", saved});
    // Flips one bit in the first byte of the trailer. The message is untouched, so a reader that
    // took this for a file without a checksum would load it.
    tails.back().bytes[message] ^= 0x01;
    tails.push_back({"trailer zeroed", saved});
    std::fill(tails.back().bytes.begin() + std::ptrdiff_t(message), tails.back().bytes.end(), 0);
    tails.push_back(
        {"one stray byte",
         std::vector<std::uint8_t>(saved.begin(), saved.begin() + std::ptrdiff_t(message) + 1)});
    tails.push_back(
        {"the rest of a longer file",
         std::vector<std::uint8_t>(saved.begin(), saved.begin() + std::ptrdiff_t(message))});
    // What remains when a shorter save is written over a longer one in place: the new message
    // followed by the old file's tail.
    tails.back().bytes.insert(tails.back().bytes.end(), longer.begin() + std::ptrdiff_t(message),
                              longer.end());
    for (const Tail& tail : tails) {
        SCOPED_TRACE(tail.name);
        EXPECT_THROW(serializer.Deserialize(tail.bytes), nrbf::FormatError);
    }
    // The shape a .NET writer leaves (the message alone) still reads.
    const std::vector<std::uint8_t> plain(saved.begin(), saved.begin() + std::ptrdiff_t(message));
    // The counterpart of the cases above: no trailer at all is accepted, while a trailer that is
    // present must be valid.
    EXPECT_EQ(serializer.Deserialize(plain), FullProfile(5, 4));
}

TEST_F(ProfileFileVariants, DuplicateAchievementIdsAreDropped) {
    nrbf::Record& list = *MemberOf(Root(graph), "achievedIds").value.object->AsRecord();
    nrbf::Array& items = *MemberOf(list, "_items").value.object->AsArray();
    // The ids 4, 3, 2, 1 become 4, 4, 2, 1. Loading must give three ids with a single 4, and must
    // not refuse the file.
    items.elements[1] = items.elements[0];
    const std::int32_t first = items.elements[0].AsInt32();
    const std::vector<std::int32_t> ids = Reload().achievedIds;
    EXPECT_EQ(std::count(ids.begin(), ids.end(), first), 1);
    EXPECT_EQ(ids.size(), FullProfile(5, 4).achievedIds.size() - 1);
}

// A root of another class has its own error type. A wrong class deeper in the file, as in
// `NestedRecordOfAnotherClass`, is a `FormatError`.
TEST_F(ProfileFileVariants, ARootOfAnotherClassIsNotAProfile) {
    Root(graph).className = "Profile+Something";
    EXPECT_THROW(Reload(), NotAProfileError);
}

// One way to break a valid graph. `name` becomes part of the test's name, so it must be unique and
// made of letters and digits. `apply` is a plain function pointer, so the lambdas below cannot
// capture anything.
struct ShapeFault {
    const char* name;
    void (*apply)(nrbf::Graph&);
};

// Takes the valid graph from `ProfileFileVariants`. GoogleTest builds a new fixture for each
// parameter, so one fault never carries over into the next case.
class ProfileShapeFaults : public ProfileFileVariants,
                           public ::testing::WithParamInterface<ShapeFault> {};

// The unedited graph loads, so the error comes from the applied fault. To cover a new rule of the
// format, add a `ShapeFault` to the list below.
TEST_P(ProfileShapeFaults, AreFormatErrors) {
    GetParam().apply(graph);
    EXPECT_THROW(Reload(), nrbf::FormatError);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ProfileShapeFaults,
    ::testing::Values(
        ShapeFault{"RenamedMember",
                   [](nrbf::Graph& g) { MemberOf(Root(g), "highScore").name = "highScorf"; }},
        ShapeFault{"MissingMember",
                   [](nrbf::Graph& g) {
                       std::erase_if(Root(g).members,
                                     [](const nrbf::Member& m) { return m.name == "soundActive"; });
                   }},
        ShapeFault{"ExtraMember",
                   [](nrbf::Graph& g) {
                       // The seventeen expected members stay in place and in order, so only the
                       // surplus eighteenth can cause the refusal.
                       Root(g).Add("extra", nrbf::TypeInfo::Of(PrimitiveType::Int32),
                                   nrbf::Value::Int32(1));
                   }},
        ShapeFault{"MembersReordered",
                   [](nrbf::Graph& g) { std::swap(Root(g).members[0], Root(g).members[1]); }},
        ShapeFault{"RenamedNestedMember",
                   [](nrbf::Graph& g) {
                       MemberOf(Root(g), "tutoData").value.object->AsRecord()->members[0].name =
                           "notMatchingColorTutoProd";
                   }},
        ShapeFault{"RenamedListMember",
                   [](nrbf::Graph& g) {
                       // Index 2 is `_version`, which holds no id. Its name is checked all the
                       // same.
                       MemberOf(Root(g), "achievedIds").value.object->AsRecord()->members[2].name =
                           "_versiom";
                   }},
        ShapeFault{"RenamedEnumValue",
                   [](nrbf::Graph& g) {
                       nrbf::Record& dict =
                           *MemberOf(Root(g), "ballStates").value.object->AsRecord();
                       nrbf::Array& pairs =
                           *MemberOf(dict, "KeyValuePairs").value.object->AsArray();
                       // Goes from the first pair to its `value` member, then into the enum record
                       // to its single member `value__`, and drops one underscore. The other pairs
                       // stay correct, so one bad pair is enough to refuse the file.
                       pairs.elements[0]
                           .object->AsRecord()
                           ->members[1]
                           .value.object->AsRecord()
                           ->members[0]
                           .name = "value_";
                   }},
        ShapeFault{"NestedRecordOfAnotherClass",
                   [](nrbf::Graph& g) {
                       MemberOf(Root(g), "notifData").value.object->AsRecord()->className =
                           "Profile+NotifDatb";
                   }},
        ShapeFault{"IntAsBoolean",
                   [](nrbf::Graph& g) {
                       nrbf::Member& m = MemberOf(Root(g), "highScore");
                       // Type and value change together, so the record stays consistent in itself
                       // and differs only from the type a profile requires.
                       m.type = nrbf::TypeInfo::Of(PrimitiveType::Boolean);
                       m.value = nrbf::Value::Boolean(true);
                   }},
        ShapeFault{"CollectionIsAString",
                   [](nrbf::Graph& g) {
                       // The string is created in the graph and the member only points to it. A
                       // null here would read as an empty dictionary; an object of the wrong kind
                       // must not.
                       MemberOf(Root(g), "ballStates").value = nrbf::Value::Of(&g.NewString("x"));
                   }},
        ShapeFault{"ListSizeBeyondItems",
                   [](nrbf::Graph& g) {
                       nrbf::Record& list =
                           *MemberOf(Root(g), "achievedIds").value.object->AsRecord();
                       // `_items` has four elements, so believing a size of 1000 would read far
                       // past its end.
                       MemberOf(list, "_size").value = nrbf::Value::Int32(1000);
                   }},
        ShapeFault{"PairWithoutValue",
                   [](nrbf::Graph& g) {
                       nrbf::Record& dict =
                           *MemberOf(Root(g), "themeStates").value.object->AsRecord();
                       nrbf::Array& pairs =
                           *MemberOf(dict, "KeyValuePairs").value.object->AsArray();
                       // Removes `value` from the first pair and leaves only `key`.
                       pairs.elements[0].object->AsRecord()->members.pop_back();
                   }},
        ShapeFault{"WatchedIvsKeyNotAString",
                   [](nrbf::Graph& g) {
                       nrbf::Record& dict =
                           *MemberOf(Root(g), "watchedIvs").value.object->AsRecord();
                       nrbf::Array& pairs =
                           *MemberOf(dict, "KeyValuePairs").value.object->AsArray();
                       nrbf::Member& key = pairs.elements[0].object->AsRecord()->members[0];
                       key.type = nrbf::TypeInfo::Of(PrimitiveType::Int32);
                       key.value = nrbf::Value::Int32(1);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the written shapes against .NET's own --------------------------------------------------

std::vector<std::uint8_t> SampleBytes(const char* name) {
    // A file that cannot be opened gives an empty vector and no exception, so the comparison in
    // the calling test fails. Binary mode keeps the bytes unchanged on every platform.
    const std::filesystem::path path = NrbfSampleFolder() / name;
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ProfileShapesAgainstDotNet, EmptyDictionaryIsByteForByteTheRuntimes) {
    REQUIRE_NRBF_SAMPLES();
    nrbf::Graph g;
    const nrbf::ClrType int32 = nrbf::ClrType::Int32();
    // The comparer is made separately and passed in, which is what lets several dictionaries of
    // one graph share it.
    g.SetRoot(&nrbf::NewDictionary(g, int32, int32, nrbf::NewEqualityComparer(g, int32), {}));
    EXPECT_EQ(nrbf::Writer().Write(g), SampleBytes("dict_int_int_empty.bin"));
}

TEST(ProfileShapesAgainstDotNet, ListAndEnumRecordsHaveTheRuntimesShape) {
    REQUIRE_NRBF_SAMPLES();
    // Our list of 5, 7, 9 differs from the sample only in spare capacity and change counter.
    nrbf::Graph ours;
    ours.SetRoot(&nrbf::NewInt32List(ours, {5, 7, 9}));
    nrbf::Record& list = *ours.Root()->AsRecord();
    nrbf::Array& items = *MemberOf(list, "_items").value.object->AsArray();
    // Three items get a capacity of 4, so one spare slot is cut off. `lengths` is stored apart
    // from `elements` and has to be changed with it.
    items.elements.resize(3);
    items.lengths = {3};
    MemberOf(list, "_version").value = nrbf::Value::Int32(0);
    EXPECT_EQ(nrbf::Writer().Write(ours), SampleBytes("list_int_5_7_9.bin"));

    // Our enum value record against the sample's enum member.
    const std::vector<std::uint8_t> sample = SampleBytes("enum_member.bin");
    nrbf::Graph theirs = nrbf::Reader().Read(sample);
    const nrbf::Object& theirEnum = *Root(theirs).Find("m_flag")->value.object;
    nrbf::Graph g;
    const nrbf::Value ourValue =
        nrbf::MakeValue(g, nrbf::ClrType::Enum("SKIN_STATE", "Lib"), nrbf::Value::Int32(2));
    // The sample's enum has another class name, so only the shape is compared: the value-type
    // flag, the number of members, and the first member's name and type.
    const nrbf::Object& ourEnum = *ourValue.object;
    EXPECT_EQ(ourEnum.valueType, theirEnum.valueType);
    const nrbf::Record& a = *ourEnum.AsRecord();
    const nrbf::Record& b = *theirEnum.AsRecord();
    ASSERT_EQ(a.members.size(), b.members.size());
    EXPECT_EQ(a.members[0].name, b.members[0].name);
    EXPECT_EQ(a.members[0].type, b.members[0].type);
    EXPECT_FALSE(a.IsSystemClass());
}

}  // namespace
