/*
 * Turns a Graph into one MS-NRBF message: a header naming the root, the records, then the end
 * record. The graph is walked breadth first: an object met for the first time gets an id and joins
 * a queue, its slot gets a reference to that id, and its own record follows later. Strings and
 * value types are instead written in place, the latter recursively. Ids, the library table and
 * class metadata mean something only within one message, so one Encoder serves one message. Graphs
 * that fail a check along the way raise FormatError.
 */
#include "progression/nrbf/Writer.h"

#include <fmt/format.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "progression/nrbf/FormatError.h"

namespace nrbf {
namespace {

// Equal to the default of ReadLimits::maxDepth; raising it alone can produce messages that a
// default Reader rejects.
constexpr int MAX_INLINE_DEPTH = 64;

// Keeps pointers into the graph in ids, metadata and queue, so the graph must stay alive and
// unchanged until Run returns.
class Encoder {
public:
    explicit Encoder(std::vector<std::uint8_t>& out) : out(out) {}

    // The root check precedes clearing out, so a graph without a root leaves the caller's buffer
    // untouched; a FormatError raised later leaves a partial message in it.
    void Run(const Graph& graph) {
        const Object* root = graph.Root();
        if (!root) throw FormatError("the graph has no root object");
        out.clear();
        const std::int32_t rootId = NextId();
        ids.emplace(root, rootId);
        Byte(RecordType::SerializedStreamHeader);
        Int32(rootId);
        Int32(-1);  // header id
        Int32(1);   // format version 1.0
        Int32(0);
        queue.push_back(root);
        // Writing an object may append more to the queue. Depth restarts at 0 for each entry, so a
        // long chain of references, such as a linked list, does not deepen the call stack.
        while (!queue.empty()) {
            const Object* next = queue.front();
            queue.pop_front();
            WriteObject(*next, ids.at(next), 0);
        }
        Byte(RecordType::MessageEnd);
    }

private:
    std::vector<std::uint8_t>& out;
    // Objects, value types and libraries all draw from this counter, so their ids never collide.
    // Ids start at 1, which leaves 0 free to mean none in KnownMetadata.
    std::int32_t counter = 0;
    std::unordered_map<const Object*, std::int32_t> ids;
    std::unordered_map<std::string, std::int32_t> libraries;
    struct Shape {
        const Record* record;
        std::int32_t id;
    };
    std::unordered_map<std::size_t, std::vector<Shape>> metadata;
    std::deque<const Object*> queue;

    std::int32_t NextId() { return ++counter; }

    // --- bytes ---------------------------------------------------------------------------

    void Byte(std::uint8_t b) { out.push_back(b); }
    void Byte(RecordType t) { out.push_back(static_cast<std::uint8_t>(t)); }
    void Byte(BinaryType t) { out.push_back(static_cast<std::uint8_t>(t)); }
    void Byte(PrimitiveType t) { out.push_back(static_cast<std::uint8_t>(t)); }

    // Takes the low size bytes of v, lowest first: 0x0102 with size 4 gives 02 01 00 00.
    void LittleEndian(std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Int32(std::int32_t v) { LittleEndian(static_cast<std::uint32_t>(v), 4); }

    // The prefix counts bytes, not characters, seven bits at a time from the low end, with the top
    // bit set while more follow. A length of 300 becomes AC 02; an empty string still gets one
    // zero byte, since the loop body runs before its test.
    void String(const std::string& s) {
        if (s.size() > 0x7FFFFFFF) throw FormatError("a string longer than 2^31-1 bytes");
        auto length = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            if (length) b |= 0x80;
            out.push_back(b);
        } while (length);
        out.insert(out.end(), s.begin(), s.end());
    }

    // The lead byte tells how many bytes follow, so no length is needed: 0x20AC takes the
    // three-byte branch and gives E2 82 AC.
    void Utf8(std::uint64_t cp) {
        if (cp < 0x80) {
            Byte(static_cast<std::uint8_t>(cp));
        } else if (cp < 0x800) {
            Byte(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
            Byte(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            Byte(static_cast<std::uint8_t>(0xE0 | (cp >> 12)));
            Byte(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            Byte(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x110000) {
            Byte(static_cast<std::uint8_t>(0xF0 | (cp >> 18)));
            Byte(static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
            Byte(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            Byte(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        } else {
            throw FormatError(fmt::format("Char value {} is not a code point", cp));
        }
    }

    // Writes the bare value; its type has been stated earlier by the class metadata, the array
    // header or Item. The check keeps None, Null and String out of the default branch, which
    // relies on FixedSize.
    void Primitive(const Value& v) {
        if (!IsValuePrimitive(static_cast<std::uint8_t>(v.type))) {
            throw FormatError(
                fmt::format("{} is not a primitive that carries a value", Name(v.type)));
        }
        switch (v.type) {
            case PrimitiveType::Boolean:
                Byte(v.bits ? 1 : 0);
                break;
            case PrimitiveType::Char:
                Utf8(v.bits);
                break;
            case PrimitiveType::Decimal:
                String(v.text);
                break;
            default:
                LittleEndian(v.bits, FixedSize(v.type));
        }
    }

    // --- records -------------------------------------------------------------------------

    std::int32_t Library(const std::string& name) {
        // Emits a BinaryLibrary record the first time a name is seen, so this must not be called
        // halfway through another record.
        auto it = libraries.find(name);
        if (it != libraries.end()) return it->second;
        const std::int32_t id = NextId();
        libraries.emplace(name, id);
        Byte(RecordType::BinaryLibrary);
        Int32(id);
        String(name);
        return id;
    }

    // Must run before the record using the type is begun: TypeExtra looks the library up with
    // at(), which throws std::out_of_range for an undeclared name.
    void DeclareLibraries(const TypeInfo& type) {
        if (type.binaryType == BinaryType::Class) Library(type.library);
    }

    void TypeExtra(const TypeInfo& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!IsValuePrimitive(static_cast<std::uint8_t>(type.primitive))) {
                    throw FormatError(
                        fmt::format("member type needs a primitive, has {}", Name(type.primitive)));
                }
                Byte(type.primitive);
                break;
            case BinaryType::SystemClass:
                String(type.className);
                break;
            case BinaryType::Class:
                String(type.className);
                Int32(libraries.at(type.library));
                break;
            default:
                break;
        }
    }

    /// Records with equal class name, library and member names and types share metadata, so
    /// all but the first of them may be written as ClassWithId.
    static bool SameShape(const Record& a, const Record& b) {
        // typesKnown must match because it decides how member values are written, and a
        // ClassWithId takes that from the record it refers to. Member order matters too, as values
        // are written by position without names.
        if (a.className != b.className || a.library != b.library || a.typesKnown != b.typesKnown ||
            a.members.size() != b.members.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.members.size(); ++i) {
            if (a.members[i].name != b.members[i].name || a.members[i].type != b.members[i].type) {
                return false;
            }
        }
        return true;
    }

    // Leaves out the class name and library of member types. Shapes differing only there share a
    // bucket, which costs time but not correctness, because KnownMetadata confirms each candidate
    // with SameShape.
    static std::size_t ShapeHash(const Record& r) {
        const std::hash<std::string_view> hash;
        std::size_t h = hash(r.className) ^ (hash(r.library) << 1) ^ r.members.size();
        for (const Member& m : r.members) {
            h = h * 31 + hash(m.name);
            h = h * 31 + static_cast<std::size_t>(m.type.binaryType) * 256 +
                static_cast<std::size_t>(m.type.primitive);
        }
        return h;
    }

    /// The id of the first record written with the same metadata, or 0 after recording this
    /// one as the first.
    std::int32_t KnownMetadata(const Record& r, std::int32_t id) {
        std::vector<Shape>& bucket = metadata[ShapeHash(r)];
        for (const Shape& shape : bucket) {
            if (SameShape(*shape.record, r)) return shape.id;
        }
        // Registered before the members are written, so a value type of the same shape nested
        // inside can already refer to this record, whose metadata is out by then.
        bucket.push_back({&r, id});
        return 0;
    }

    void WriteObject(const Object& object, std::int32_t id, int depth) {
        // Also stops a value type that contains itself, which would otherwise recurse without end.
        // Depth 64 still passes, 65 throws.
        if (depth > MAX_INLINE_DEPTH) {
            throw FormatError(fmt::format("value types nest deeper than {}", MAX_INLINE_DEPTH));
        }
        if (const std::string* s = object.AsString()) {
            Byte(RecordType::BinaryObjectString);
            Int32(id);
            String(*s);
        } else if (const Record* r = object.AsRecord()) {
            WriteRecord(*r, id, depth);
        } else {
            WriteArray(*object.AsArray(), id, depth);
        }
    }

    void WriteRecord(const Record& r, std::int32_t id, int depth) {
        // Libraries come first because a BinaryLibrary is a record of its own and cannot sit
        // inside the class record. For a known shape they are already declared and nothing is
        // written.
        if (!r.IsSystemClass()) Library(r.library);
        if (r.typesKnown) {
            for (const Member& m : r.members) DeclareLibraries(m.type);
        }
        if (const std::int32_t known = KnownMetadata(r, id)) {
            Byte(RecordType::ClassWithId);
            Int32(id);
            Int32(known);
        } else {
            if (r.typesKnown) {
                Byte(r.IsSystemClass() ? RecordType::SystemClassWithMembersAndTypes
                                       : RecordType::ClassWithMembersAndTypes);
            } else {
                Byte(r.IsSystemClass() ? RecordType::SystemClassWithMembers
                                       : RecordType::ClassWithMembers);
            }
            Int32(id);
            String(r.className);
            Int32(static_cast<std::int32_t>(r.members.size()));
            for (const Member& m : r.members) String(m.name);
            if (r.typesKnown) {
                // Two passes, since the format puts all type bytes before all extras: a String
                // member followed by an Int32 member gives 01 00, then 08.
                for (const Member& m : r.members) Byte(m.type.binaryType);
                for (const Member& m : r.members) TypeExtra(m.type);
            }
            if (!r.IsSystemClass()) Int32(libraries.at(r.library));
        }
        for (const Member& m : r.members) {
            const TypeInfo& type = r.typesKnown ? m.type : AnyObject();
            Item(type, m.value, depth, m.name);
        }
    }

    static const TypeInfo& AnyObject() {
        static const TypeInfo any = TypeInfo::AnyObject();
        return any;
    }

    void WriteArray(const Array& a, std::int32_t id, int depth) {
        std::uint64_t count = 1;
        for (std::int32_t length : a.lengths) {
            if (length < 0) throw FormatError("negative array length");
            // Testing after each factor keeps the 64-bit product from overflowing. Lengths 2 and 3
            // call for 6 elements.
            count *= static_cast<std::uint64_t>(length);
            if (count > 0x7FFFFFFF) throw FormatError("an array of more than 2^31-1 elements");
        }
        // Empty lengths need their own test: the empty product is 1 and would match a single
        // element.
        if (a.lengths.empty() || count != a.elements.size() ||
            (a.form != ArrayForm::Binary && a.lengths.size() != 1)) {
            throw FormatError(
                fmt::format("array lengths do not match its {} elements", a.elements.size()));
        }
        switch (a.form) {
            case ArrayForm::SinglePrimitive:
                if (a.elementType.binaryType != BinaryType::Primitive) {
                    throw FormatError("a primitive array needs a primitive element type");
                }
                Byte(RecordType::ArraySinglePrimitive);
                Int32(id);
                Int32(a.lengths[0]);
                Byte(a.elementType.primitive);
                break;
            case ArrayForm::SingleObject:
            case ArrayForm::SingleString:
                Byte(a.form == ArrayForm::SingleObject ? RecordType::ArraySingleObject
                                                       : RecordType::ArraySingleString);
                Int32(id);
                Int32(a.lengths[0]);
                break;
            case ArrayForm::Binary:
                DeclareLibraries(a.elementType);
                if (HasLowerBounds(a.arrayType) && a.lowerBounds.size() != a.lengths.size()) {
                    throw FormatError("an offset array needs one lower bound per rank");
                }
                Byte(RecordType::BinaryArray);
                Int32(id);
                Byte(static_cast<std::uint8_t>(a.arrayType));
                Int32(static_cast<std::int32_t>(a.lengths.size()));
                for (std::int32_t length : a.lengths) Int32(length);
                if (HasLowerBounds(a.arrayType)) {
                    for (std::int32_t bound : a.lowerBounds) Int32(bound);
                }
                Byte(a.elementType.binaryType);
                TypeExtra(a.elementType);
                break;
        }
        const TypeInfo& type = a.form == ArrayForm::SingleObject ? AnyObject() : a.elementType;
        std::size_t nulls = 0;
        for (const Value& v : a.elements) {
            // Nulls are held back and merged: null, null, x, null becomes a count of two, x, then
            // one ObjectNull from the call after the loop. In a primitive array a null goes on to
            // Item, which refuses it.
            if (v.IsNull() && type.binaryType != BinaryType::Primitive) {
                ++nulls;
                continue;
            }
            NullRun(nulls);
            nulls = 0;
            Item(type, v, depth, "an array element");
        }
        NullRun(nulls);
    }

    // A count of 255 still fits the byte form, 256 needs the Int32 form. The cast cannot overflow,
    // as WriteArray caps the element count at 2^31-1.
    void NullRun(std::size_t count) {
        if (count == 0) return;
        if (count == 1) {
            Byte(RecordType::ObjectNull);
        } else if (count < 256) {
            Byte(RecordType::ObjectNullMultiple256);
            Byte(static_cast<std::uint8_t>(count));
        } else {
            Byte(RecordType::ObjectNullMultiple);
            Int32(static_cast<std::int32_t>(count));
        }
    }

    /// One member value or array element in the slot of the declared type.
    void Item(const TypeInfo& type, const Value& v, int depth, std::string_view slot) {
        // A primitive slot has no record around its value, so a reader relies on the declared type
        // for the size; a mismatch would garble everything after it.
        if (type.binaryType == BinaryType::Primitive) {
            if (v.kind != Value::Kind::Primitive || v.type != type.primitive) {
                throw FormatError(fmt::format("{} is declared {} but holds another value", slot,
                                              Name(type.primitive)));
            }
            Primitive(v);
            return;
        }
        switch (v.kind) {
            case Value::Kind::Null:
                Byte(RecordType::ObjectNull);
                return;
            case Value::Kind::Primitive:
                if (type.binaryType != BinaryType::Object) {
                    throw FormatError(
                        fmt::format("{} holds a primitive in a slot for objects", slot));
                }
                // The slot does not name the primitive, so the record does: an Int32 of 5 gives 08
                // 08 05 00 00 00.
                Byte(RecordType::MemberPrimitiveTyped);
                Byte(v.type);
                Primitive(v);
                return;
            case Value::Kind::Object:
                break;
        }
        const Object& target = *v.object;
        // Each use of a value type writes a full copy. Its negative id stays out of ids, so no
        // MemberReference is made to that copy.
        if (target.valueType) {
            WriteObject(target, -NextId(), depth + 1);
            return;
        }
        auto known = ids.find(&target);
        if (known != ids.end()) {
            Byte(RecordType::MemberReference);
            Int32(known->second);
            return;
        }
        // Entered before the object is written or queued, so cycles end in a reference and nothing
        // is queued twice. The reference may point forward to a record not yet written.
        const std::int32_t id = NextId();
        ids.emplace(&target, id);
        if (target.AsString()) {
            WriteObject(target, id, depth + 1);
            return;
        }
        queue.push_back(&target);
        Byte(RecordType::MemberReference);
        Int32(id);
    }
};

}  // namespace

std::vector<std::uint8_t> Writer::Write(const Graph& graph) {
    std::vector<std::uint8_t> out;
    Write(graph, out);
    return out;
}

// A fresh Encoder per call restarts ids at 1 and carries no libraries or metadata over from an
// earlier message.
void Writer::Write(const Graph& graph, std::vector<std::uint8_t>& out) {
    Encoder encoder(out);
    encoder.Run(graph);
}

}  // namespace nrbf
