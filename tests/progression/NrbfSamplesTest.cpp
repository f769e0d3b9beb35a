// The codec against messages written by .NET's own serializer (Mono's BinaryFormatter, run by
// the test fixture over tests/progression/dotnet/NrbfSamples.cs): every one decodes, and our
// writer re-encodes the decoded graph to the very same bytes, so it produces the same record
// shapes, ids, metadata reuse and library placement.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "progression/nrbf/FormatError.h"
#include "progression/nrbf/Reader.h"
#include "progression/nrbf/Writer.h"
#include "tests/progression/NrbfSampleFolder.h"

namespace {

namespace fs = std::filesystem;

// Part of the generic type names compared below. The comparisons are exact, so version, culture
// and token must read just as in the samples.
const std::string M = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string SAMPLES = "NrbfSamples, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

fs::path SampleDir() {
    return NrbfSampleFolder();
}

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty vector,
// which Load reports.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class NrbfSamples : public ::testing::Test {
protected:
    // The macro fails fatally, which leaves SetUp and makes the test framework skip the test body.
    void SetUp() override { REQUIRE_NRBF_SAMPLES(); }

    nrbf::Graph Load(const std::string& name) {
        bytes = ReadBytes(SampleDir() / name);
        // A non-fatal check, because a fatal one cannot be used in a function that returns a
        // value.
        EXPECT_FALSE(bytes.empty()) << name;
        return nrbf::Reader().Read(bytes);
    }

    std::vector<std::uint8_t> bytes;
};

// Reads each sample into a graph and writes it back. Equal bytes prove more than equal values:
// record order, ids and reused metadata must survive in the graph too.
TEST_F(NrbfSamples, EveryFileDecodesAndReencodesToTheSameBytes) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(SampleDir())) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".bin") continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        const std::vector<std::uint8_t> original = ReadBytes(entry.path());
        nrbf::Reader reader;
        nrbf::Graph graph;
        ASSERT_NO_THROW(graph = reader.Read(original));
        ASSERT_NE(graph.Root(), nullptr);
        // Catches a reader that stops early and leaves bytes at the end unread.
        EXPECT_EQ(reader.BytesRead(), original.size());
        EXPECT_EQ(nrbf::Writer().Write(graph), original);
    }
    // SetUp only checks that the folder exists; without this count an empty one would pass.
    EXPECT_GT(files, 0);
}

// A dictionary that never stored anything writes three members, with HashSize 0 and no pairs
// member at all, so code reading one must accept that Find returns null.
TEST_F(NrbfSamples, EmptyDictionaryHasNoKeyValuePairs) {
    nrbf::Graph g = Load("dict_int_int_empty.bin");
    const nrbf::Record* dict = g.Root()->AsRecord();
    ASSERT_NE(dict, nullptr);
    EXPECT_TRUE(dict->IsSystemClass());
    EXPECT_EQ(dict->className, "System.Collections.Generic.Dictionary`2[[System.Int32, " + M +
                                   "],[System.Int32, " + M + "]]");
    ASSERT_EQ(dict->members.size(), 3u);
    EXPECT_EQ(dict->members[0].name, "Version");
    EXPECT_EQ(dict->members[2].name, "HashSize");
    EXPECT_EQ(dict->members[2].value.AsInt32(), 0);
    EXPECT_EQ(dict->Find("KeyValuePairs"), nullptr);
    const nrbf::Member* comparer = dict->Find("Comparer");
    ASSERT_NE(comparer, nullptr);
    EXPECT_EQ(comparer->type.binaryType, nrbf::BinaryType::SystemClass);
    const nrbf::Record* c = comparer->value.object->AsRecord();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->className,
              "System.Collections.Generic.GenericEqualityComparer`1[[System.Int32, " + M + "]]");
    // The comparer has no state, so its record is a class name with no members.
    EXPECT_TRUE(c->members.empty());
}

// Here storage was allocated but nothing added: the pairs member exists and its array is empty,
// unlike the dictionary above, where the member is absent.
TEST_F(NrbfSamples, DictionaryWithStorageHasAnArrayOfPairs) {
    nrbf::Graph g = Load("dict_int_int_cap4.bin");
    const nrbf::Record& dict = *g.Root()->AsRecord();
    // .NET rounds the requested capacity, 4 by the file's name, up to a prime size, 7.
    EXPECT_EQ(dict.Find("HashSize")->value.AsInt32(), 7);
    const nrbf::Member* pairs = dict.Find("KeyValuePairs");
    ASSERT_NE(pairs, nullptr);
    const nrbf::Array* array = pairs->value.object->AsArray();
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->form, nrbf::ArrayForm::Binary);
    EXPECT_EQ(array->arrayType, nrbf::BinaryArrayType::Single);
    EXPECT_EQ(array->elementType.binaryType, nrbf::BinaryType::SystemClass);
    // The array record names its element type, while the member that holds it names the array
    // type, so the two differ by the brackets.
    EXPECT_EQ(array->elementType.className + "[]", pairs->type.className);
    EXPECT_TRUE(array->elements.empty());
}

TEST_F(NrbfSamples, ListKeepsItsBackingArray) {
    nrbf::Graph g = Load("list_int_5_7_9.bin");
    const nrbf::Record& list = *g.Root()->AsRecord();
    EXPECT_EQ(list.className, "System.Collections.Generic.List`1[[System.Int32, " + M + "]]");
    const nrbf::Array* items = list.Find("_items")->value.object->AsArray();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->form, nrbf::ArrayForm::SinglePrimitive);
    ASSERT_EQ(items->elements.size(), 3u);
    EXPECT_EQ(items->elements[0].AsInt32(), 5);
    EXPECT_EQ(items->elements[2].AsInt32(), 9);
    // The element count is a member of its own, since a list's backing array may be longer than
    // the list; here both are 3.
    EXPECT_EQ(list.Find("_size")->value.AsInt32(), 3);
}

// The pairs share one class description, so the later ones must still offer key and value by name.
TEST_F(NrbfSamples, LaterPairsReuseTheFirstPairsMetadata) {
    nrbf::Graph g = Load("dict_string_int_3.bin");
    const nrbf::Array& pairs = *g.Root()->AsRecord()->Find("KeyValuePairs")->value.object->AsArray();
    ASSERT_EQ(pairs.elements.size(), 3u);
    std::vector<std::pair<std::string, int>> read;
    for (const nrbf::Value& element : pairs.elements) {
        const nrbf::Object& pair = *element.object;
        // Pairs are value types written inline, and such records carry negative ids.
        EXPECT_LT(pair.id, 0);
        const nrbf::Record& r = *pair.AsRecord();
        // The key is a string object reached through a reference, the value a primitive stored in
        // the member itself.
        read.emplace_back(*r.Find("key")->value.object->AsString(), r.Find("value")->value.AsInt32());
    }
    EXPECT_EQ(read, (std::vector<std::pair<std::string, int>>{{"a", 1}, {"bb", 2}, {"ccc", 3}}));
}

// An enum is not written as a bare number but as a value-type record, inline with a negative id,
// whose one member value__ holds the number, here 25.
TEST_F(NrbfSamples, EnumMemberIsAnInlineRecordWithValue) {
    nrbf::Graph g = Load("enum_member.bin");
    const nrbf::Record& root = *g.Root()->AsRecord();
    EXPECT_EQ(root.library, SAMPLES);
    EXPECT_TRUE(root.Find("m_cmpInfo")->value.IsNull());
    const nrbf::Member* flag = root.Find("m_flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->type.binaryType, nrbf::BinaryType::Class);
    EXPECT_EQ(flag->type.library, root.library);
    const nrbf::Object* value = flag->value.object;
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->valueType);
    EXPECT_LT(value->id, 0);
    const nrbf::Record& e = *value->AsRecord();
    EXPECT_EQ(e.className, "Samples.CompareFlags");
    ASSERT_EQ(e.members.size(), 1u);
    EXPECT_EQ(e.members[0].name, "value__");
    EXPECT_EQ(e.members[0].value.AsInt32(), 25);
    EXPECT_EQ(*root.Find("m_value")->value.object->AsString(), "abc");
}

TEST_F(NrbfSamples, PrimitivesKeepTheirValues) {
    nrbf::Graph g = Load("primitives.bin");
    const nrbf::Record& root = *g.Root()->AsRecord();
    EXPECT_EQ(root.library, SAMPLES);
    EXPECT_TRUE(root.Find("bool_v")->value.AsBoolean());
    EXPECT_EQ(root.Find("byte_v")->value.bits, 0x4Bu);
    // The decimal is compared as text: its 28 digits are more than a double could keep.
    EXPECT_EQ(root.Find("decimal_v")->value.text, "4310865659943.575646355933126");
    EXPECT_EQ(root.Find("long_v")->value.type, nrbf::PrimitiveType::Int64);
    // Negative, so a reader that lost the sign would be caught.
    EXPECT_EQ(root.Find("int_v")->value.AsInt32(), -1234567890);
}

}  // namespace
