/*
 * Turns a complete MS-NRBF byte stream into a graph of objects that tests can walk by id and
 * member name. The Decoder does all its reading in the constructor: one loop takes records until
 * the end marker, and records nested in members or array elements are read by recursion. All reads
 * share one position, so each record must consume exactly its own bytes or everything after it is
 * misread. Objects are filed by id while reading, and references stay plain ids until a caller
 * looks them up.
 */
#pragma once
// A second, deliberately simple MS-NRBF decoder written for the tests straight from the
// format's record layouts, sharing nothing with the game's codec: if both read a file the same
// way, the file is what the format says rather than what our writer and reader agree on. It
// reads the record kinds a serialised object graph uses and resolves references; it throws
// std::runtime_error on anything it does not know.

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace plain_nrbf {

struct Object;

/// A member value or an array element: a primitive, a string, an object (by id), or null.
struct Value {
    enum class Kind { NUL, INTEGER, REAL, BOOLEAN, STRING, OBJECT } kind = Kind::NUL;
    // Also holds booleans, as 0 or 1.
    std::int64_t integer = 0;
    double real = 0.0;
    // Filled only for characters and strings stored as primitives. A string with its own record is
    // an OBJECT value, and its text sits in the Object.
    std::string text;
    std::int32_t objectId = 0;
};

struct Object {
    std::string className;  ///< empty for arrays and strings
    // Kept in stream order, so tests can check the order as well as the values.
    std::vector<std::pair<std::string, Value>> members;
    std::vector<Value> elements;  ///< arrays
    bool isString = false;
    std::string text;

    // Gives null for an absent name, which differs from a member that is present with kind NUL.
    const Value* Member(const std::string& name) const {
        for (const auto& [n, v] : members)
            if (n == name) return &v;
        return nullptr;
    }
};

class Decoder {
public:
    // Throws on bad input, so a Decoder that exists has read its stream through to the end marker.
    explicit Decoder(std::vector<std::uint8_t> data) : bytes(std::move(data)) { Run(); }

    const Object& Root() const { return Get(rootId); }
    // Looking ids up only on request lets a reference precede the object it names. An id that no
    // record defined throws here and not while decoding.
    const Object& Get(std::int32_t id) const {
        auto it = objects.find(id);
        if (it == objects.end()) throw std::runtime_error("no object " + std::to_string(id));
        return *it->second;
    }
    /// The object a value refers to.
    const Object& Deref(const Value& v) const {
        if (v.kind != Value::Kind::OBJECT) throw std::runtime_error("not an object");
        return Get(v.objectId);
    }
    // Counts the end marker too, so comparing this with the input size reveals trailing bytes.
    std::size_t Consumed() const { return pos; }

private:
    // The layout of a class, kept so that later instances can omit it. The three vectors run in
    // parallel, with one entry per member.
    struct ClassMeta {
        std::string name;
        std::vector<std::string> memberNames;
        std::vector<std::uint8_t> binaryTypes;
        std::vector<std::uint8_t> primitiveTypes;  ///< for primitive members
    };

    std::uint8_t U8() {
        if (pos >= bytes.size()) throw std::runtime_error("truncated");
        return bytes[pos++];
    }
    // Copies the bytes in host order. The format is little-endian, so the host must be too. The
    // copy also avoids unaligned reads.
    template <class T>
    T Raw() {
        if (pos + sizeof(T) > bytes.size()) throw std::runtime_error("truncated");
        T v;
        std::memcpy(&v, bytes.data() + pos, sizeof(T));
        pos += sizeof(T);
        return v;
    }
    std::int32_t I32() { return Raw<std::int32_t>(); }
    std::string Str() {
        std::uint32_t length = 0;
        // The length comes in groups of seven bits, lowest first, and a set high bit means more
        // follow. The bytes AC 02 give 44 + (2 << 7) = 300. Five bytes are the most it takes.
        for (int shift = 0; shift < 35; shift += 7) {
            const std::uint8_t b = U8();
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (pos + length > bytes.size()) throw std::runtime_error("truncated string");
        std::string s(reinterpret_cast<const char*>(bytes.data() + pos), length);
        pos += length;
        return s;
    }

    // Reads a bare value whose type is already known. Integer widths all widen into integer and
    // both float widths into real, so tests need not care how a number was stored.
    Value Primitive(std::uint8_t type) {
        Value v;
        switch (type) {
            case 1:
                v.kind = Value::Kind::BOOLEAN;
                v.integer = U8() != 0;
                break;
            case 2:
                v.kind = Value::Kind::INTEGER;
                v.integer = U8();
                break;
            case 6:
                v.kind = Value::Kind::REAL;
                v.real = Raw<double>();
                break;
            case 7:
                v.kind = Value::Kind::INTEGER;
                v.integer = Raw<std::int16_t>();
                break;
            case 8:
                v.kind = Value::Kind::INTEGER;
                v.integer = I32();
                break;
            // These types share an eight-byte layout and are kept as the raw signed number, with
            // no conversion to dates or time spans.
            case 9:
            case 12:
            case 13:
            case 16:
                v.kind = Value::Kind::INTEGER;
                v.integer = Raw<std::int64_t>();
                break;
            case 3: {  // one character in UTF-8
                const std::uint8_t lead = U8();
                v.kind = Value::Kind::STRING;
                v.text.push_back(static_cast<char>(lead));
                // The lead byte tells how many bytes follow: E2 lies between E0 and F0, so two
                // more are read.
                const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
                for (int i = 0; i < more; ++i) v.text.push_back(static_cast<char>(U8()));
                break;
            }
            // This type is stored as text and stays text, so no digits are lost.
            case 5:
                v.kind = Value::Kind::STRING;
                v.text = Str();
                break;
            case 10:
                v.kind = Value::Kind::INTEGER;
                // The cast restores the sign: the byte FF becomes -1.
                v.integer = static_cast<std::int8_t>(U8());
                break;
            case 11:
                v.kind = Value::Kind::REAL;
                v.real = Raw<float>();
                break;
            case 14:
                v.kind = Value::Kind::INTEGER;
                v.integer = Raw<std::uint16_t>();
                break;
            case 15:
                v.kind = Value::Kind::INTEGER;
                v.integer = Raw<std::uint32_t>();
                break;
            case 18:
                v.kind = Value::Kind::STRING;
                v.text = Str();
                break;
            default:
                // An unknown type has an unknown size, so nothing after it could be located.
                throw std::runtime_error("primitive type " + std::to_string(type));
        }
        return v;
    }

    void Run() {
        if (U8() != 0) throw std::runtime_error("no stream header");
        rootId = I32();
        I32();  // header id
        if (I32() != 1 || I32() != 0) throw std::runtime_error("not version 1.0");
        for (;;) {
            const std::uint8_t type = U8();
            if (type == 11) break;  // MessageEnd
            int nulls = 0;
            // The returned value is dropped, because whatever a top-level record defines is
            // already filed in objects.
            Record(type, nulls);
        }
    }

    /// Reads one record; returns the value it stands for where it sits.
    Value Record(std::uint8_t type, int& nulls) {
        // The caller has already consumed the type byte. nulls must come in as 0 and is set only
        // by the two null-run records; a single null leaves it at 0.
        Value v;
        switch (type) {
            case 1: {  // ClassWithId
                const std::int32_t id = I32();
                // Names an earlier object whose class layout this one shares, so only the values
                // follow.
                const std::int32_t metaId = I32();
                auto it = metas.find(metaId);
                if (it == metas.end()) throw std::runtime_error("unknown metadata");
                return ClassValues(id, it->second);
            }
            case 4:    // SystemClassWithMembersAndTypes
            case 5: {  // ClassWithMembersAndTypes
                ClassMeta meta;
                const std::int32_t id = I32();
                meta.name = Str();
                const std::int32_t count = I32();
                // The stream stores the layout column by column: all names, then all type bytes,
                // then the extra details. Hence three loops and not one.
                for (int i = 0; i < count; ++i) meta.memberNames.push_back(Str());
                for (int i = 0; i < count; ++i) meta.binaryTypes.push_back(U8());
                meta.primitiveTypes.assign(static_cast<std::size_t>(count), 0);
                for (int i = 0; i < count; ++i) {
                    // Only some member types carry extra details. They must be read even where
                    // unused, or the position would be wrong for the values.
                    switch (meta.binaryTypes[static_cast<std::size_t>(i)]) {
                        case 0:
                        case 7:
                            meta.primitiveTypes[static_cast<std::size_t>(i)] = U8();
                            break;
                        case 3:
                            Str();
                            break;
                        case 4:
                            Str();
                            I32();
                            break;
                        default:
                            break;
                    }
                }
                if (type == 5) I32();  // library id
                // Filed before the values are read, because a member may hold another instance of
                // the same class that refers back to this id.
                metas[id] = meta;
                return ClassValues(id, meta);
            }
            case 6: {  // BinaryObjectString
                const std::int32_t id = I32();
                auto o = std::make_unique<Object>();
                o->isString = true;
                o->text = Str();
                objects[id] = std::move(o);
                // Returned as an object and not as text, so the first occurrence and later
                // references to the same id look alike to callers.
                v.kind = Value::Kind::OBJECT;
                v.objectId = id;
                return v;
            }
            case 7: {  // BinaryArray
                const std::int32_t id = I32();
                const std::uint8_t shape = U8();
                const std::int32_t rank = I32();
                std::int64_t total = 1;
                // All dimensions are flattened into one list: 2 by 3 becomes 6 elements.
                for (int i = 0; i < rank; ++i) total *= I32();
                // These shapes add a lower bound for each dimension, which is read past and not
                // kept.
                if (shape >= 3)
                    for (int i = 0; i < rank; ++i) I32();
                const std::uint8_t elementType = U8();
                std::uint8_t primitive = 0;
                if (elementType == 0 || elementType == 7)
                    primitive = U8();
                else if (elementType == 3)
                    Str();
                else if (elementType == 4) {
                    Str();
                    I32();
                }
                // Only element type 0 stores bare values. With type 7 each element is itself an
                // array with its own record, so the primitive type read above must not be passed
                // on.
                return ArrayValues(id, total, elementType == 0 ? primitive : 0);
            }
            case 8:
                return Primitive(U8());  // MemberPrimitiveTyped
            case 9:
                v.kind = Value::Kind::OBJECT;
                // The target may not have been read yet, so only its id is kept.
                v.objectId = I32();
                return v;
            case 10:
                return v;
            case 12:
                // A library record stands for no value. The record after it is the one that
                // belongs in this place.
                I32();
                Str();
                return Record(U8(), nulls);  // BinaryLibrary, then its user
            case 13:
                // One null value is returned together with the run's length, and ArrayValues
                // repeats it.
                nulls = U8();
                return v;
            case 14:
                nulls = I32();
                return v;
            case 15: {  // ArraySinglePrimitive
                const std::int32_t id = I32();
                // Read in its own statement because C++ does not fix the order in which arguments
                // are evaluated, and the type byte must come after the length.
                const std::int32_t length = I32();
                return ArrayValues(id, length, U8());
            }
            case 16:    // ArraySingleObject
            case 17: {  // ArraySingleString: the same layout, its elements strings or nulls
                const std::int32_t id = I32();
                return ArrayValues(id, I32(), 0);
            }
            default:
                throw std::runtime_error("record type " + std::to_string(type));
        }
    }

    Value ClassValues(std::int32_t id, const ClassMeta& meta) {
        auto o = std::make_unique<Object>();
        o->className = meta.name;
        Object* raw = o.get();
        // Filed before its members, which may lead back to this object. The raw pointer stays good
        // because the map takes over the same heap object.
        objects[id] = std::move(o);
        for (std::size_t i = 0; i < meta.memberNames.size(); ++i) {
            Value member;
            // Primitive members have no record byte in front of them, while all others are
            // complete records.
            if (meta.binaryTypes[i] == 0) {
                member = Primitive(meta.primitiveTypes[i]);
            } else {
                int nulls = 0;
                member = Record(U8(), nulls);
                // Each member takes one value, so a longer run could not be matched to names. A
                // run of one is accepted as a plain null.
                if (nulls > 1) throw std::runtime_error("null run inside a class");
            }
            raw->members.emplace_back(meta.memberNames[i], member);
        }
        Value v;
        v.kind = Value::Kind::OBJECT;
        v.objectId = id;
        return v;
    }

    Value ArrayValues(std::int32_t id, std::int64_t length, std::uint8_t primitive) {
        auto o = std::make_unique<Object>();
        Object* raw = o.get();
        objects[id] = std::move(o);
        // The index counts elements and not records. For length 5, a string, a run of three nulls
        // and a string move i from 0 to 1, 4 and 5.
        for (std::int64_t i = 0; i < length;) {
            if (primitive) {
                raw->elements.push_back(Primitive(primitive));
                ++i;
                continue;
            }
            int nulls = 0;
            Value element = Record(U8(), nulls);
            // Zero means that no run was read, so the record stands for one element, which may
            // itself be a single null.
            const int run = nulls > 0 ? nulls : 1;
            for (int k = 0; k < run; ++k) raw->elements.push_back(element);
            i += run;
        }
        Value v;
        v.kind = Value::Kind::OBJECT;
        v.objectId = id;
        return v;
    }

    std::vector<std::uint8_t> bytes;
    std::size_t pos = 0;
    std::int32_t rootId = 0;
    // Keyed by the id of the object that first spelled the layout out, not by class name.
    std::map<std::int32_t, ClassMeta> metas;
    // Owns every decoded object, so references handed out by Root, Get and Deref must not outlive
    // the Decoder.
    std::map<std::int32_t, std::unique_ptr<Object>> objects;
};

}  // namespace plain_nrbf
