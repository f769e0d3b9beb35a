/*
 * Creates the values and objects of a graph and turns stored bits back into floating-point
 * numbers. Value factories keep a number in one 64-bit field tagged with its type. Graph factories
 * append to the deque that owns the objects and return a reference to the new one, which the
 * caller then fills and links through Value::Of.
 */
#include "progression/nrbf/Graph.h"

#include <cstring>
#include <utility>

namespace nrbf {

namespace {
// std::bit_cast, which the browser build's library (libc++ 13) does not have yet.
template <class To, class From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}
}  // namespace

Value Value::Of(Object* target) {
    Value v;
    // A null target leaves the default kind, so the result equals Null() and never an Object value
    // without an object.
    if (target) {
        v.kind = Kind::Object;
        v.object = target;
    }
    return v;
}

Value Value::Primitive(PrimitiveType type, std::uint64_t bits) {
    Value v;
    v.kind = Kind::Primitive;
    v.type = type;
    v.bits = bits;
    return v;
}

Value Value::Int32(std::int32_t v) {
    // Going through the unsigned type fills the upper half with zeros: -1 is stored as 0xFFFFFFFF,
    // just as the reader stores its four bytes.
    return Primitive(PrimitiveType::Int32, static_cast<std::uint32_t>(v));
}

Value Value::Int64(std::int64_t v) {
    return Primitive(PrimitiveType::Int64, static_cast<std::uint64_t>(v));
}

Value Value::Double(double v) {
    return Primitive(PrimitiveType::Double, BitCast<std::uint64_t>(v));
}

Value Value::Decimal(std::string text) {
    Value v = Primitive(PrimitiveType::Decimal, 0);
    v.text = std::move(text);
    return v;
}

double Value::AsDouble() const {
    // A Single occupies the low 32 bits, so they are cut out before being reinterpreted and
    // widened.
    if (type == PrimitiveType::Single) {
        return BitCast<float>(static_cast<std::uint32_t>(bits));
    }
    return BitCast<double>(bits);
}

const Member* Record::Find(std::string_view name) const {
    // With duplicate names the first member wins.
    for (const Member& m : members) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

Member& Record::Add(Text name, TypeInfo type, Value value) {
    members.push_back(Member{std::move(name), std::move(type), std::move(value)});
    // The reference lasts only until the next Add, which may reallocate the vector.
    return members.back();
}

Object& Graph::NewRecord(Text className, Text library, bool valueType) {
    Object& o = objects.emplace_back();
    o.valueType = valueType;
    o.body = Record{std::move(className), std::move(library), {}, true};
    return o;
}

Object& Graph::NewArray(ArrayForm form, TypeInfo elementType) {
    Object& o = objects.emplace_back();
    Array a;
    a.form = form;
    a.elementType = std::move(elementType);
    o.body = std::move(a);
    return o;
}

Object& Graph::NewString(std::string text) {
    Object& o = objects.emplace_back();
    o.body = std::move(text);
    return o;
}

}  // namespace nrbf
