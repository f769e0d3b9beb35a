// The reader against malformed input: every kind of damage is a FormatError naming what was
// wrong, never a crash, and no length field makes it allocate more than the input can back.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "progression/ProfileSerializer.h"
#include "progression/SaveChecksum.h"
#include "progression/nrbf/FormatError.h"
#include "progression/nrbf/Reader.h"
#include "progression/nrbf/Writer.h"
#include "tests/progression/ProfileSamples.h"

using namespace hexfall;

namespace {

/// Builds messages byte by byte.
class Bytes {
public:
    // Returns *this, as the other builders do, so a message reads left to right as one chain of
    // fields that ends in .b.
    Bytes& U8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Bytes& I32(std::int32_t v) {
        // Low byte first, as the format stores integers: 1 becomes 01 00 00 00. Going through
        // uint32_t keeps the shift unsigned, so -1 becomes FF FF FF FF.
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& Str(const std::string& s) {
        // The length prefix is a single byte here. The format puts 7 bits in each length byte and
        // uses the top bit to say that more follow, so s must stay under 128 bytes.
        U8(static_cast<std::uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Writes 17 bytes: the record type at offset 0, the root id at 1 to 4, the header id -1 at 5
    // to 8, the major version at 9 to 12 and the minor version 0 at 13 to 16.
    Bytes& Header(std::int32_t root = 1, std::int32_t major = 1) {
        return U8(0).I32(root).I32(-1).I32(major).I32(0);
    }
    /// A system class "C" with one member "m" of type Object, whose value follows.
    Bytes& ObjectHolder(std::int32_t id) { return U8(4).I32(id).Str("C").I32(1).Str("m").U8(2); }
    Bytes& End() { return U8(11); }
    std::vector<std::uint8_t> b;
};

// The name becomes the suffix of a test name, so it has to be unique and made of letters, digits
// or underscores.
struct Malformed {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;  // a fragment of the error
};

// Each holder's one member is the next holder, so Deep(3) is object 1 holding 2 holding 3, whose
// member is the null record (10). Object 1 is also the header's default root. With zero levels the
// null would stand at top level, which the reader refuses, so levels must be at least 1.
Bytes Deep(int levels) {
    Bytes m;
    m.Header();
    for (int i = 0; i < levels; ++i) m.ObjectHolder(i + 1);
    m.U8(10);
    return m.End();
}

// Several rows stop right at the fault, with no end record. Their expected fragment therefore also
// proves that the check comes before the next read: NegativeMemberCount ends after the -1 and must
// not be reported as truncated.
std::vector<Malformed> MalformedMessages() {
    // HugeStringLength's five bytes carry 28 one-bits plus 7 << 28, which is 0x7FFFFFFF: a legal
    // length the input cannot back. With 7F as the last byte the value needs 35 bits, so the
    // length itself is refused. In NullsBeyondTheLimit a few bytes stand for 0x7FFFFFFF elements,
    // so comparing with the bytes left cannot catch it and a separate limit has to. The three
    // rectangular lengths multiply to about 2^93, more than 64 bits hold.
    return {
        {"NoHeader", Bytes().End().b, "header"},
        {"Version2", Bytes().Header(1, 2).End().b, "version 2.0"},
        {"UnknownRecord", Bytes().Header().U8(99).b, "unknown record type 99"},
        {"NullAtTopLevel", Bytes().Header().U8(10).End().b, "unexpected ObjectNull"},
        {"MethodCall", Bytes().Header().U8(21).b, "MethodCall"},
        {"NegativeMemberCount", Bytes().Header().U8(4).I32(1).Str("C").I32(-1).b,
         "negative member count"},
        {"HugeMemberCount", Bytes().Header().U8(4).I32(1).Str("C").I32(0x7FFFFFFF).b, "truncated"},
        {"HugeStringLength",
         Bytes().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).b, "truncated"},
        {"StringLengthBeyond31Bits",
         Bytes().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F).b, "31 bits"},
        {"BadMemberType", Bytes().Header().U8(4).I32(1).Str("C").I32(1).Str("m").U8(9).b,
         "invalid member type 9"},
        {"BadPrimitiveType", Bytes().Header().U8(15).I32(1).I32(1).U8(4).b, "primitive type 4"},
        {"UnknownReference", Bytes().Header().ObjectHolder(1).U8(9).I32(5).End().b,
         "object 5 which the message never defines"},
        {"RootNeverDefined", Bytes().Header(7).U8(6).I32(1).Str("a").End().b, "root object 7"},
        {"DuplicateId", Bytes().Header().U8(6).I32(1).Str("a").U8(6).I32(1).Str("b").End().b,
         "defined twice"},
        {"UnknownLibrary", Bytes().Header().U8(5).I32(1).Str("C").I32(0).I32(9).b,
         "unknown library id"},
        {"UnknownMetadata", Bytes().Header().U8(1).I32(1).I32(5).End().b, "metadata of object 5"},
        {"NullRunInAMember", Bytes().Header().ObjectHolder(1).U8(13).U8(5).End().b,
         "ObjectNullMultiple256"},
        {"NullRunOverflowsArray", Bytes().Header().U8(16).I32(1).I32(2).U8(13).U8(5).End().b,
         "overflows"},
        {"EmptyNullRun", Bytes().Header().U8(16).I32(1).I32(2).U8(14).I32(0).End().b, "empty run"},
        {"HugePrimitiveArray", Bytes().Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(8).b, "truncated"},
        {"NullsBeyondTheLimit",
         Bytes().Header().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End().b, "limit"},
        {"RectangularBeyondTheLimit",
         Bytes()
             .Header()
             .U8(7)
             .I32(1)
             .U8(2)
             .I32(3)
             .I32(0x7FFFFFFF)
             .I32(0x7FFFFFFF)
             .I32(0x7FFFFFFF)
             .b,
         "limit"},
        {"ZeroRank", Bytes().Header().U8(7).I32(1).U8(0).I32(0).b, "rank 0"},
        {"BadUtf8Char", Bytes().Header().U8(15).I32(1).I32(1).U8(3).U8(0xFF).End().b, "UTF-8"},
        {"DeepNesting", Deep(200).b, "nest deeper"},
        {"NoEndRecord", Bytes().Header().U8(6).I32(1).Str("a").b, "truncated"},
    };
}

// GoogleTest finds this overload by argument lookup and prints the case's name instead of dumping
// the struct's bytes.
void PrintTo(const Malformed& m, std::ostream* os) {
    *os << m.name;
}

class MalformedInput : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedInput, IsAFormatErrorThatSaysWhy) {
    // A plain try is used because the message has to be inspected. An exception of another type is
    // not caught here, so GoogleTest reports it as a failure.
    try {
        nrbf::Reader().Read(GetParam().bytes);
        FAIL() << "accepted";
    } catch (const nrbf::FormatError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
        EXPECT_NE(message.find("at byte"), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, MalformedInput, ::testing::ValuesIn(MalformedMessages()),
                         [](const auto& info) { return std::string(info.param.name); });

// 60 levels must pass and the table's 200 must fail. The exact limit lies between them and is not
// pinned here.
TEST(NrbfReader, NestingWithinTheLimitIsRead) {
    EXPECT_NO_THROW(nrbf::Reader().Read(Deep(60).b));
}

TEST(NrbfReader, ReferencesMayPointForwardAndBack) {
    // Root refers to a later string; the string's holder refers back to the root.
    Bytes m;
    // The reference record (9) names id 2 before the string record (6) defines it, so the link can
    // be filled in only once the later record has been read.
    m.Header().ObjectHolder(1).U8(9).I32(2).U8(6).I32(2).Str("s").End();
    nrbf::Graph g = nrbf::Reader().Read(m.b);
    EXPECT_EQ(*g.Root()->AsRecord()->members[0].value.object->AsString(), "s");
}

TEST(NrbfReader, EveryTruncationOfAProfileIsRejected) {
    // Two of each collection entry, so metadata reuse and every record kind are cut too.
    nrbf::Graph graph = ProfileSerializer().ToGraph(FullProfile(2, 4));
    // Writing the graph directly leaves out the checksum that Serialize appends, so it is the
    // reader itself that has to notice the cut.
    const std::vector<std::uint8_t> bytes = nrbf::Writer().Write(graph);
    // Runs from the empty input up to one byte short of the whole message, where just the end
    // record is missing.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const std::vector<std::uint8_t> cut(bytes.begin(),
                                            bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(nrbf::Reader().Read(cut), nrbf::FormatError) << "length " << length;
    }
}

TEST(NrbfReader, CorruptedBytesNeverEscapeAsAnythingButProfileErrors) {
    // Flipping every bit of one byte turns record types, lengths and ids into nonsense; the
    // fuzz target explores the rest.
    nrbf::Graph graph = ProfileSerializer().ToGraph(FullProfile(2, 4));
    const std::vector<std::uint8_t> bytes = nrbf::Writer().Write(graph);
    // Not every position can be expected to be rejected: a flipped byte inside a plain integer
    // value still decodes, to a different number. Acceptance is therefore recorded and checked for
    // the header and the last byte alone.
    std::vector<bool> rejected(bytes.size(), false);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::vector<std::uint8_t> damaged = bytes;
        damaged[at] ^= 0xFF;
        try {
            ProfileSerializer().Deserialize(damaged);
        } catch (const nrbf::FormatError&) {
            rejected[at] = true;
        } catch (const NotAProfileError&) {
            rejected[at] = true;
        }
    }
    // Header: record type, root id and version are checked, the header id is not.
    for (std::size_t at = 0; at < 17; ++at) EXPECT_EQ(rejected[at], at < 5 || at > 8) << at;
    EXPECT_TRUE(rejected.back());  // the end record
}

TEST(NrbfReader, WithItsChecksumNoDamagedByteOfASaveIsTakenAsGood) {
    const ProfileSerializer serializer;
    const std::vector<std::uint8_t> bytes = serializer.Serialize(FullProfile(2, 4));
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // Tries the lowest bit, the highest bit and all eight bits of each byte.
        for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            std::vector<std::uint8_t> damaged = bytes;
            damaged[at] ^= mask;
            // Stays empty when Deserialize throws, which is how a rejection is told from a load
            // below. Which exception it was does not matter in this test.
            std::optional<ProfileData> loaded;
            try {
                loaded = serializer.Deserialize(damaged);
            } catch (const std::exception&) {
            }
            if (!loaded) continue;
            // Only the checksum's own marker may be damaged harmlessly: the file then reads as
            // one without a checksum, with every value intact.
            EXPECT_EQ(*loaded, FullProfile(2, 4)) << at;
            EXPECT_GE(at, bytes.size() - SaveChecksum::SIZE) << at;
            EXPECT_LT(at, bytes.size() - SaveChecksum::SIZE + 4) << at;
        }
    }
}

}  // namespace
