/*
 * Parses a .NET binary-format message into a Graph in one forward pass. Run checks the header and
 * reads top-level records until MessageEnd. ReadObject picks the class, array or string reader;
 * class and array readers fill their slots through ReadItem, which calls ReadObject again for
 * nested records. A reference first leaves a Null slot and a Fixup, and is patched after the last
 * record. Libraries and class metadata must be declared before a record uses them. Counters shared
 * by the whole message cap objects, members and elements, and malformed input raises FormatError.
 */
#include "progression/nrbf/Reader.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "progression/nrbf/FormatError.h"

namespace nrbf {
namespace {

// The largest number of dimensions a .NET array can have.
constexpr int MAX_RANK = 32;

/// Class metadata as carried by the first record of a class; ClassWithId records reuse it.
struct ClassMeta {
    Text className;
    Text library;
    std::vector<Text> memberNames;
    // Runs parallel to memberNames, index by index. A class without member types gets AnyObject
    // for each name, so ReadClass can index both lists in the same way.
    std::vector<TypeInfo> memberTypes;
    bool typesKnown = true;
};

/// One reference waiting for its target: element `index` of the record's members or of the
/// array's elements of `owner`.
struct Fixup {
    // Stays valid until the patching in Run, because the graph's deque keeps object addresses
    // stable.
    Object* owner;
    // The slot already exists when it is patched: readers store a Null value there in place of the
    // reference.
    std::size_t index;
    std::int32_t targetId;
};

/// What one member or element record stood for.
struct Item {
    // Stays Null for a reference, a null record and a run of nulls; the other fields tell these
    // apart.
    Value value;
    bool isReference = false;
    std::int32_t targetId = 0;
    std::int64_t nullRun = 0;  ///< >0 for ObjectNullMultiple records (arrays only)
};

// Made for a single message: Run moves the graph out at the end, and the counters are spent
// without being reset.
class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const ReadLimits& limits)
        : data(bytes),
          limits(limits),
          elementsLeft(limits.maxElements),
          memberValuesLeft(limits.maxMemberValues),
          objectsLeft(limits.maxObjects),
          classMembersLeft(limits.maxClassMembers) {}

    // Reads one whole message and sets end to the offset just past its MessageEnd record, so bytes
    // after the message are left untouched.
    Graph Run(std::size_t& end) {
        if (ReadByte() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            Fail(0, "the stream does not start with a header record");
        }
        const std::int32_t rootId = ReadInt32();
        ReadInt32();  // header id: unused by object graphs
        const std::int32_t major = ReadInt32();
        const std::int32_t minor = ReadInt32();
        if (major != 1 || minor != 0) {
            // Both version numbers have been read by now, so stepping back 8 bytes points the
            // error at the major version.
            Fail(pos - 8, fmt::format("unsupported format version {}.{}", major, minor));
        }

        for (;;) {
            const std::size_t at = pos;
            const std::uint8_t type = ReadByte();
            // This is the loop's only regular exit; data that runs out before MessageEnd fails in
            // ReadByte instead.
            if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
            if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                ReadLibrary();
                continue;
            }
            if (!IsObjectRecord(type)) UnexpectedRecord(at, type, "at the top level");
            ReadObject(static_cast<RecordType>(type), at, 0, false);
        }
        end = pos;

        // References are resolved only now because an object may be referenced before its record
        // appears. For example, a member naming id 5 holds Null until object 5 has been read
        // further on.
        for (const Fixup& f : fixups) {
            auto it = objectsById.find(f.targetId);
            if (it == objectsById.end()) {
                Fail(end, fmt::format("reference to object {} which the message never defines",
                                      f.targetId));
            }
            // Fixups are recorded by ReadClass and ReadElements alone, so an owner that is not a
            // record is an array.
            if (Record* r = f.owner->AsRecord()) {
                r->members[f.index].value = Value::Of(it->second);
            } else {
                f.owner->AsArray()->elements[f.index] = Value::Of(it->second);
            }
        }
        auto root = objectsById.find(rootId);
        if (root == objectsById.end()) {
            // The root id directly follows the header's one-byte record type, hence offset 1.
            Fail(1, fmt::format("the header names root object {} which the message never defines",
                                rootId));
        }
        graph.SetRoot(root->second);
        // The graph is a member and cannot be copied, so it must be moved out explicitly. Moving
        // the deque hands over its storage, which keeps the pointers between objects valid.
        return std::move(graph);
    }

private:
    // A view of the caller's bytes, which must stay alive while Run works.
    std::span<const std::uint8_t> data;
    const ReadLimits& limits;
    // These four counters hold what the message may still use. Nested records draw on the same
    // counters, so many small objects are limited as strictly as one large one.
    std::size_t elementsLeft;
    std::size_t memberValuesLeft;
    std::size_t objectsLeft;
    std::size_t classMembersLeft;
    // Offset of the next unread byte. Reads check Need before advancing it, so it never passes the
    // end and the subtraction in Remaining cannot wrap.
    std::size_t pos = 0;
    Graph graph;
    std::unordered_map<std::int32_t, Text> libraries;
    // Keyed by object id, not by class name. Objects of one class share a single metadata
    // instance, whichever of their ids a later record names.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassMeta>> metadata;
    std::unordered_map<std::int32_t, Object*> objectsById;
    std::vector<Fixup> fixups;

    [[noreturn]] static void Fail(std::size_t offset, const std::string& what) {
        throw FormatError(fmt::format("{} (at byte {})", what, offset));
    }

    [[noreturn]] static void UnexpectedRecord(std::size_t offset, std::uint8_t type,
                                              std::string_view where) {
        // Larger numbers are printed as they are and never cast to a record type to look up a
        // name.
        if (type <= 22) {
            Fail(offset, fmt::format("unexpected {} record {}", Name(static_cast<RecordType>(type)),
                                     where));
        }
        Fail(offset, fmt::format("unknown record type {} {}", type, where));
    }

    // Must be checked before calling ReadObject, whose default branch takes any type it does not
    // list for a class record.
    static bool IsObjectRecord(std::uint8_t type) {
        switch (static_cast<RecordType>(type)) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return true;
            default:
                return false;
        }
    }

    // --- bytes ---------------------------------------------------------------------------

    std::size_t Remaining() const { return data.size() - pos; }

    void Need(std::size_t count) const {
        // Comparing with what is left, rather than adding count to pos, keeps a huge count from
        // overflowing.
        if (Remaining() < count) {
            Fail(pos, fmt::format("truncated: {} more bytes needed, {} left", count, Remaining()));
        }
    }

    std::uint8_t ReadByte() {
        Need(1);
        return data[pos++];
    }

    // Puts the first byte lowest: 2A 01 00 00 gives 0x12A, or 298. The size can be at most 8, the
    // bytes that fit in the result.
    std::uint64_t ReadLittleEndian(int size) {
        Need(static_cast<std::size_t>(size));
        std::uint64_t v = 0;
        for (int i = 0; i < size; ++i) {
            v |= static_cast<std::uint64_t>(data[pos + static_cast<std::size_t>(i)]) << (8 * i);
        }
        pos += static_cast<std::size_t>(size);
        return v;
    }

    std::int32_t ReadInt32() {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadLittleEndian(4)));
    }

    /// A count or length that must not be negative.
    std::int32_t ReadCount(std::string_view what) {
        const std::size_t at = pos;
        const std::int32_t v = ReadInt32();
        // Rejecting negative values here lets callers cast the result to an unsigned size without
        // it becoming huge.
        if (v < 0) Fail(at, fmt::format("negative {} {}", what, v));
        return v;
    }

    // The length comes first in groups of 7 bits, lowest group first, and a set high bit means
    // another byte follows. AC 02 gives 44 + 2 * 128 = 300.
    std::string ReadString() {
        const std::size_t at = pos;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            const std::uint8_t b = ReadByte();
            // The fifth byte supplies bits 28 and up, so just its low three bits may be set. The
            // test also refuses a fifth continuation bit, so the loop ends after five bytes at
            // most.
            if (i == 4 && b > 0x07) Fail(at, "string length does not fit in 31 bits");
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        // Checked before the string is built, so a false length cannot cause a large allocation or
        // a read past the data.
        Need(length);
        std::string s(reinterpret_cast<const char*>(data.data() + pos), length);
        pos += length;
        return s;
    }

    PrimitiveType ReadPrimitiveType() {
        const std::size_t at = pos;
        const std::uint8_t b = ReadByte();
        if (!IsValuePrimitive(b)) Fail(at, fmt::format("invalid primitive type {}", b));
        return static_cast<PrimitiveType>(b);
    }

    // Char and Decimal vary in length and have their own decoding; the other types read a fixed
    // number of bytes. A Boolean byte other than 0 is stored as 1.
    Value ReadPrimitive(PrimitiveType type) {
        switch (type) {
            case PrimitiveType::Boolean:
                return Value::Boolean(ReadByte() != 0);
            case PrimitiveType::Char:
                return Value::Primitive(type, ReadUtf8Char());
            case PrimitiveType::Decimal:
                return Value::Decimal(ReadString());
            default:
                return Value::Primitive(type, ReadLittleEndian(FixedSize(type)));
        }
    }

    // The lead byte tells how many continuation bytes follow, and each of them adds six bits. E2
    // 82 AC starts with 2, becomes 0x82 and ends as 0x20AC.
    std::uint32_t ReadUtf8Char() {
        const std::size_t at = pos;
        const std::uint8_t lead = ReadByte();
        int extra = 0;
        std::uint32_t cp = 0;
        if (lead < 0x80) {
            return lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            Fail(at, "invalid UTF-8 in a Char value");
        }
        for (int i = 0; i < extra; ++i) {
            const std::uint8_t b = ReadByte();
            // A continuation byte must start with the bits 10, otherwise the character is cut
            // short or damaged.
            if ((b & 0xC0) != 0x80) Fail(at, "invalid UTF-8 in a Char value");
            cp = (cp << 6) | (b & 0x3F);
        }
        return cp;
    }

    // --- records -------------------------------------------------------------------------

    void ReadLibrary() {
        const std::size_t at = pos;
        const std::int32_t id = ReadInt32();
        std::string name = ReadString();
        // emplace leaves an existing entry alone and reports it, so a repeated id fails instead of
        // changing the library of later classes.
        if (!libraries.emplace(id, std::move(name)).second) {
            Fail(at, fmt::format("library id {} declared twice", id));
        }
    }

    // The caller passes the offset, so the error points at the record that used the id. A library
    // declared only later in the stream is still unknown here.
    const Text& LibraryName(std::size_t at, std::int32_t id) const {
        auto it = libraries.find(id);
        if (it == libraries.end()) Fail(at, fmt::format("unknown library id {}", id));
        return it->second;
    }

    /// Counts an object against the limit before it is made.
    void ChargeObject(std::size_t at) {
        if (objectsLeft == 0) {
            Fail(at,
                 fmt::format("more than {} objects exceed the reader's limit", limits.maxObjects));
        }
        --objectsLeft;
    }

    static void ChargeBudget(std::size_t at, std::size_t& left, std::size_t count,
                             std::size_t limit, std::string_view what) {
        // Compared before subtracting, since the unsigned remainder would otherwise wrap around to
        // a huge allowance.
        if (count > left) {
            Fail(at, fmt::format("more than {} {} exceed the reader's limit", limit, what));
        }
        left -= count;
    }

    // Records and arrays are entered before their contents are read, so a nested object that
    // reuses the id of its container fails as a duplicate.
    Object& Register(std::size_t at, std::int32_t id, Object& object) {
        object.id = id;
        if (!objectsById.emplace(id, &object).second) {
            Fail(at, fmt::format("object id {} defined twice", id));
        }
        return object;
    }

    void Charge(std::size_t at, std::uint64_t elements) {
        // The comparison is made on the 64-bit count, so the cast below cannot cut off anything.
        if (elements > elementsLeft) {
            Fail(at, fmt::format("{} array elements exceed the reader's limit of {}", elements,
                                 limits.maxElements));
        }
        elementsLeft -= static_cast<std::size_t>(elements);
    }

    // Reads the data that follows a member's kind. Primitive kinds carry a type byte, system
    // classes a name, and other classes a name and library id; the remaining kinds take no bytes
    // from the stream.
    TypeInfo ReadAdditionalInfo(BinaryType type) {
        const std::size_t at = pos;
        switch (type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                return {type, ReadPrimitiveType(), {}, {}};
            case BinaryType::SystemClass:
                return TypeInfo::SystemClass(ReadString());
            case BinaryType::Class: {
                std::string name = ReadString();
                const std::int32_t library = ReadInt32();
                return TypeInfo::Class(std::move(name), LibraryName(at, library));
            }
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
                return {type, PrimitiveType::None, {}, {}};
        }
        Fail(at, "invalid member type");
    }

    BinaryType ReadBinaryType() {
        const std::size_t at = pos;
        const std::uint8_t b = ReadByte();
        if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            Fail(at, fmt::format("invalid member type {}", b));
        }
        return static_cast<BinaryType>(b);
    }

    // The record's type byte has already been consumed, and at is its offset for error messages.
    // The inlined flag matters only for class records, as strings and arrays are never marked as
    // value types.
    Object* ReadObject(RecordType type, std::size_t at, int depth, bool inlined) {
        // Top-level records have depth 0 and each nested one adds 1. A depth equal to the limit is
        // still accepted; the check bounds the recursion and with it the stack use.
        if (depth > limits.maxDepth) {
            Fail(at, fmt::format("records nest deeper than {}", limits.maxDepth));
        }
        switch (type) {
            case RecordType::BinaryObjectString: {
                ChargeObject(at);
                // Read in its own statement because the id precedes the text, and the order in
                // which call arguments are evaluated is not fixed.
                const std::int32_t id = ReadInt32();
                return &Register(at, id, graph.NewString(ReadString()));
            }
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return ReadSingleArray(type, at, depth);
            case RecordType::BinaryArray:
                return ReadBinaryArray(at, depth);
            default:
                return ReadClass(type, at, depth, inlined);
        }
    }

    // Finds or reads the class metadata first, then creates the record and reads one value per
    // member in declared order. The values carry no names of their own, so the metadata alone says
    // which member each belongs to.
    Object* ReadClass(RecordType type, std::size_t at, int depth, bool inlined) {
        ChargeObject(at);
        const std::int32_t id = ReadInt32();
        std::shared_ptr<const ClassMeta> meta;
        // This short form names an earlier object by id and takes over its member names, types and
        // library, so nothing but the values follows.
        if (type == RecordType::ClassWithId) {
            const std::int32_t metadataId = ReadInt32();
            auto it = metadata.find(metadataId);
            if (it == metadata.end()) {
                Fail(at, fmt::format("class metadata of object {} is unknown", metadataId));
            }
            meta = it->second;
        } else {
            auto m = std::make_shared<ClassMeta>();
            m->className = ReadString();
            const std::int32_t count = ReadCount("member count");
            Need(static_cast<std::size_t>(count));  // every name takes at least one byte
            // Charged for new declarations only. Records that reuse metadata declare no names and
            // are limited through memberValuesLeft instead.
            ChargeBudget(at, classMembersLeft, static_cast<std::size_t>(count),
                         limits.maxClassMembers, "declared members");
            m->memberNames.reserve(static_cast<std::size_t>(count));
            for (std::int32_t i = 0; i < count; ++i) m->memberNames.push_back(ReadString());
            m->typesKnown = type == RecordType::SystemClassWithMembersAndTypes ||
                            type == RecordType::ClassWithMembersAndTypes;
            if (m->typesKnown) {
                // One kind byte per member comes next, so a shorter remainder fails before
                // anything is reserved.
                Need(static_cast<std::size_t>(count));
                std::vector<BinaryType> kinds;
                kinds.reserve(static_cast<std::size_t>(count));
                for (std::int32_t i = 0; i < count; ++i) kinds.push_back(ReadBinaryType());
                m->memberTypes.reserve(kinds.size());
                // A second pass is needed because the stream lists all kinds before any additional
                // data. For an Int32 and a String member it holds Primitive, String, then the
                // Int32 code.
                for (BinaryType k : kinds) m->memberTypes.push_back(ReadAdditionalInfo(k));
            } else {
                m->memberTypes.assign(static_cast<std::size_t>(count), TypeInfo::AnyObject());
            }
            if (type == RecordType::ClassWithMembers ||
                type == RecordType::ClassWithMembersAndTypes) {
                // The offset is saved beforehand, since reading the id in the same call could
                // advance pos before or after it was passed.
                const std::size_t libAt = pos;
                m->library = LibraryName(libAt, ReadInt32());
            }
            meta = std::move(m);
        }
        // Later ClassWithId records may name this object or its own metadata object.
        metadata.emplace(id, meta);

        // Applies to reused metadata too: a record of a few bytes that names a class with 1000
        // members is charged 1000 values before memory is reserved.
        ChargeBudget(at, memberValuesLeft, meta->memberNames.size(), limits.maxMemberValues,
                     "member values");
        // The record shares its class's names rather than copying them.
        Object& object = Register(at, id, graph.NewRecord(meta->className, meta->library, inlined));
        // Reading the members may add objects to the graph, but this reference stays valid because
        // the deque does not move them.
        Record& record = *object.AsRecord();
        record.typesKnown = meta->typesKnown;
        record.members.reserve(meta->memberNames.size());
        for (std::size_t i = 0; i < meta->memberNames.size(); ++i) {
            const TypeInfo& type = meta->memberTypes[i];
            // Passes the record's own depth; ReadItem adds 1 when the value turns out to be a
            // nested object.
            Item item = ReadItem(type, depth, false);
            record.members.push_back(Member{meta->memberNames[i], type, std::move(item.value)});
            // The member just added holds Null at index i until Run puts the target there.
            if (item.isReference) fixups.push_back({&object, i, item.targetId});
        }
        return &object;
    }

    /// One member value or array element of the given declared type.
    Item ReadItem(const TypeInfo& type, int depth, bool inArray) {
        Item item;
        // Slots declared primitive hold the bare value without a record type byte, so they must be
        // handled before a type byte is read.
        if (type.binaryType == BinaryType::Primitive) {
            item.value = ReadPrimitive(type.primitive);
            return item;
        }
        // Loops because library declarations may stand in front of the actual value; each is
        // stored and the next record is tried.
        for (;;) {
            const std::size_t at = pos;
            const std::uint8_t b = ReadByte();
            switch (static_cast<RecordType>(b)) {
                case RecordType::BinaryLibrary:
                    ReadLibrary();
                    continue;
                case RecordType::MemberReference:
                    item.isReference = true;
                    item.targetId = ReadInt32();
                    return item;
                case RecordType::ObjectNull:
                    return item;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple:
                    // A run stands for several slots at once, which has no meaning for a single
                    // class member.
                    if (!inArray) UnexpectedRecord(at, b, "in a class member");
                    // The short form holds its count in one byte, the long form in four.
                    item.nullRun = b == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)
                                       ? ReadByte()
                                       : ReadInt32();
                    // A zero would be indistinguishable from an item without a run and would be
                    // stored as one null element; a negative count from the long form is refused
                    // here as well.
                    if (item.nullRun <= 0) Fail(at, "empty run of nulls");
                    return item;
                case RecordType::MemberPrimitiveTyped:
                    // The slot is not declared primitive, so the value brings its own type byte,
                    // which is read first.
                    item.value = ReadPrimitive(ReadPrimitiveType());
                    return item;
                default:
                    if (!IsObjectRecord(b)) {
                        UnexpectedRecord(at, b, inArray ? "in an array" : "in a class member");
                    }
                    // The record found in the slot is read in place, one level deeper, and a class
                    // record is marked as inline.
                    item.value =
                        Value::Of(ReadObject(static_cast<RecordType>(b), at, depth + 1, true));
                    return item;
            }
        }
    }

    Object* ReadSingleArray(RecordType type, std::size_t at, int depth) {
        ChargeObject(at);
        const std::int32_t id = ReadInt32();
        const std::int32_t length = ReadCount("array length");
        TypeInfo element = TypeInfo::AnyObject();
        ArrayForm form = ArrayForm::SingleObject;
        // An element type byte is present in the primitive form alone; for the object and string
        // forms the record type already says what the elements are.
        if (type == RecordType::ArraySinglePrimitive) {
            element = TypeInfo::Of(ReadPrimitiveType());
            form = ArrayForm::SinglePrimitive;
        } else if (type == RecordType::ArraySingleString) {
            element = TypeInfo::String();
            form = ArrayForm::SingleString;
        }
        Object& object = Register(at, id, graph.NewArray(form, std::move(element)));
        Array& array = *object.AsArray();
        array.lengths = {length};
        ReadElements(object, array, static_cast<std::uint64_t>(length), at, depth);
        return &object;
    }

    Object* ReadBinaryArray(std::size_t at, int depth) {
        ChargeObject(at);
        const std::int32_t id = ReadInt32();
        const std::size_t typeAt = pos;
        const std::uint8_t arrayType = ReadByte();
        if (arrayType > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
            Fail(typeAt, fmt::format("invalid array type {}", arrayType));
        }
        const std::size_t rankAt = pos;
        const std::int32_t rank = ReadInt32();
        if (rank < 1 || rank > MAX_RANK) Fail(rankAt, fmt::format("invalid array rank {}", rank));
        const auto kind = static_cast<BinaryArrayType>(arrayType);
        // These kinds have exactly one dimension, so only the rectangular kinds get past this with
        // a higher rank.
        if (rank != 1 &&
            (kind == BinaryArrayType::Single || kind == BinaryArrayType::SingleOffset ||
             kind == BinaryArrayType::Jagged || kind == BinaryArrayType::JaggedOffset)) {
            Fail(rankAt, fmt::format("a single or jagged array of rank {}", rank));
        }
        std::vector<std::int32_t> lengths;
        // Multiplies the lengths into the number of elements that follow: 3 and 4 give 12, and a
        // zero length gives an empty array.
        std::uint64_t total = 1;
        for (std::int32_t i = 0; i < rank; ++i) {
            lengths.push_back(ReadCount("array length"));
            total *= static_cast<std::uint64_t>(lengths.back());
            // Checked at every factor so the product never overflows.
            if (total > elementsLeft) {
                Fail(rankAt, fmt::format("an array of more than {} elements exceeds the reader's "
                                         "limit",
                                         total));
            }
        }
        std::vector<std::int32_t> lowerBounds;
        // Lower bounds come after all the lengths, one per dimension, and can be negative, so they
        // are read without the count check.
        if (HasLowerBounds(kind)) {
            for (std::int32_t i = 0; i < rank; ++i) lowerBounds.push_back(ReadInt32());
        }
        TypeInfo element = ReadAdditionalInfo(ReadBinaryType());

        Object& object = Register(at, id, graph.NewArray(ArrayForm::Binary, std::move(element)));
        Array& array = *object.AsArray();
        array.arrayType = kind;
        array.lengths = std::move(lengths);
        array.lowerBounds = std::move(lowerBounds);
        ReadElements(object, array, total, at, depth);
        return &object;
    }

    // Fills the array until it holds count elements. The array must already belong to object,
    // because fixups record the object and patch its elements later.
    void ReadElements(Object& object, Array& array, std::uint64_t count, std::size_t at,
                      int depth) {
        const TypeInfo& type = array.elementType;
        if (type.binaryType == BinaryType::Primitive) {
            // Raw values: every one takes at least one byte, most a fixed size.
            const int size = FixedSize(type.primitive);
            // Ten Int32 values need 40 bytes, while a type without a fixed size is counted as one
            // byte each. Other element kinds skip this test, since a run of nulls can cover many
            // slots in a few bytes.
            Need(static_cast<std::size_t>(count * static_cast<std::uint64_t>(size > 0 ? size : 1)));
        }
        // Must precede the reserve, so a declared length above the allowance fails before memory
        // is requested for it.
        Charge(at, count);
        array.elements.reserve(static_cast<std::size_t>(count));
        // Tests the size reached rather than counting passes, because one run of nulls can fill
        // several slots.
        while (array.elements.size() < count) {
            Item item = ReadItem(type, depth, true);
            if (item.nullRun > 0) {
                const std::uint64_t left = count - array.elements.size();
                // Without this check a run could leave more elements than the array's lengths
                // declare.
                if (static_cast<std::uint64_t>(item.nullRun) > left) {
                    Fail(pos, fmt::format("a run of {} nulls overflows an array with {} slots left",
                                          item.nullRun, left));
                }
                // The added elements are default values, which are Null.
                array.elements.resize(array.elements.size() +
                                      static_cast<std::size_t>(item.nullRun));
                continue;
            }
            // The current size is the index the element is about to take, so the fixup has to be
            // recorded before the push.
            if (item.isReference) fixups.push_back({&object, array.elements.size(), item.targetId});
            array.elements.push_back(std::move(item.value));
        }
    }
};

}  // namespace

// Each call starts a new parser with full allowances. bytesRead changes only after success, so it
// keeps its earlier value when parsing throws.
Graph Reader::Read(std::span<const std::uint8_t> bytes) {
    Parser parser(bytes, limits);
    std::size_t end = 0;
    Graph graph = parser.Run(end);
    bytesRead = end;
    return graph;
}

}  // namespace nrbf
