#pragma once
// The in-memory object graph the codec reads and writes: records with ordered, typed members,
// arrays, strings and primitive values. References between objects are plain pointers into the
// owning Graph, so shared and cyclic references need no reference counting.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "progression/nrbf/Text.h"
#include "progression/nrbf/Types.h"

namespace nrbf {

struct Object;

/// The declared type of a member or of an array's elements, as the member type info carries it.
struct TypeInfo {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  ///< for Primitive and PrimitiveArray
    Text className;                                 ///< for SystemClass and Class
    Text library;                                   ///< for Class: the library's full name

    static TypeInfo Of(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
    static TypeInfo String() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
    static TypeInfo AnyObject() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
    static TypeInfo SystemClass(Text name) {
        return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}};
    }
    static TypeInfo Class(Text name, Text library) {
        return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(library)};
    }
    static TypeInfo ArrayOf(PrimitiveType type) {
        return {BinaryType::PrimitiveArray, type, {}, {}};
    }

    bool operator==(const TypeInfo& o) const {
        return binaryType == o.binaryType && primitive == o.primitive && className == o.className &&
               library == o.library;
    }
};

/// One member or array element: null, a primitive, or an object of the graph (record, array or
/// string). Primitives keep their little-endian bits as read; Decimal keeps its text form and
/// Char its code point.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Object };

    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::None;
    std::uint64_t bits = 0;
    Text text;                 ///< Decimal only
    Object* object = nullptr;  ///< Kind::Object only; owned by the graph

    static Value Null() { return {}; }
    static Value Of(Object* target);
    static Value Primitive(PrimitiveType type, std::uint64_t bits);
    static Value Boolean(bool v) { return Primitive(PrimitiveType::Boolean, v ? 1 : 0); }
    static Value Int32(std::int32_t v);
    static Value Int64(std::int64_t v);
    static Value Double(double v);
    static Value Decimal(std::string text);

    bool IsNull() const { return kind == Kind::Null; }
    bool IsPrimitive(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
    bool AsBoolean() const { return bits != 0; }
    std::int32_t AsInt32() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    }
    std::int64_t AsInt64() const { return static_cast<std::int64_t>(bits); }
    double AsDouble() const;
};

struct Member {
    Text name;
    TypeInfo type;
    Value value;
};

/// A class instance. A system class has an empty library name.
struct Record {
    Text className;
    Text library;
    std::vector<Member> members;
    /// False when the record came without member types (ClassWithMembers forms); it is written
    /// back the same way.
    bool typesKnown = true;

    bool IsSystemClass() const { return library.empty(); }
    const Member* Find(std::string_view name) const;
    Member& Add(Text name, TypeInfo type, Value value);
};

enum class ArrayForm : std::uint8_t { SinglePrimitive, SingleObject, SingleString, Binary };

struct Array {
    ArrayForm form = ArrayForm::SingleObject;
    BinaryArrayType arrayType = BinaryArrayType::Single;  ///< Binary form only
    std::vector<std::int32_t> lengths;                    ///< one per rank
    std::vector<std::int32_t> lowerBounds;                ///< offset array types only
    TypeInfo elementType;
    std::vector<Value> elements;
};

/// An object of the graph. `valueType` marks an object written inline where it is used, with a
/// negative id (structures and enumeration values), rather than referenced and written later.
struct Object {
    std::int32_t id = 0;  ///< as read; the writer assigns its own ids
    bool valueType = false;
    std::variant<Record, Array, std::string> body;

    Record* AsRecord() { return std::get_if<Record>(&body); }
    const Record* AsRecord() const { return std::get_if<Record>(&body); }
    Array* AsArray() { return std::get_if<Array>(&body); }
    const Array* AsArray() const { return std::get_if<Array>(&body); }
    const std::string* AsString() const { return std::get_if<std::string>(&body); }
};

/// Owns every object of one message. Move-only: values point into it.
class Graph {
public:
    Graph() = default;
    Graph(Graph&&) noexcept = default;
    Graph& operator=(Graph&&) noexcept = default;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    /// `library` is the full library name, empty for a system class.
    Object& NewRecord(Text className, Text library = {}, bool valueType = false);
    Object& NewArray(ArrayForm form, TypeInfo elementType);
    Object& NewString(std::string text);

    Object* Root() const { return root; }
    void SetRoot(Object* object) { root = object; }
    std::deque<Object>& Objects() { return objects; }
    const std::deque<Object>& Objects() const { return objects; }

private:
    std::deque<Object> objects;  // a deque keeps addresses stable as objects are added
    Object* root = nullptr;
};

}  // namespace nrbf
