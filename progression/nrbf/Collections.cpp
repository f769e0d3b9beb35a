/*
 * Builds the record and array shapes of .NET dictionaries and lists inside a Graph, and reads such
 * shapes back into vectors. Builders derive the stored sizes from the item count:
 * DictionaryHashSize gives the bucket number and ListCapacity the padded array length. Enumeration
 * keys and values go through MakeValue, whose wrapping record Int32Of later opens. New objects
 * belong to the graph passed in, and shapes the readers can't accept raise FormatError.
 */
#include "progression/nrbf/Collections.h"

#include <fmt/format.h>

#include <array>
#include <limits>

#include "progression/nrbf/FormatError.h"

namespace nrbf {
namespace {

// The runtime's table of bucket sizes; beyond it sizes are found by search.
constexpr std::array<std::int32_t, 72> PRIMES = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,
    71,      89,      107,     131,     163,     197,     239,     293,     353,
    431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
    62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
    324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
    1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

// The search in GetPrime passes over a prime p when p - 1 is a multiple of this: 607 would not
// qualify, as 606 is 6 * 101.
constexpr std::int64_t HASH_PRIME = 101;
constexpr std::int64_t MAX_PRIME_ARRAY_LENGTH = 0x7FEFFFFD;

// Settles even numbers first, then tries odd divisors up to the square root. GetPrime asks only
// about odd numbers above the table's last entry.
bool IsPrime(std::int64_t candidate) {
    if ((candidate & 1) == 0) return candidate == 2;
    for (std::int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2) {
        if (candidate % divisor == 0) return false;
    }
    return true;
}

// Returns the first table entry not below min, so 6 gives 7 and 14 gives 17. Past the table it
// searches upward.
std::int64_t GetPrime(std::int64_t min) {
    for (std::int32_t prime : PRIMES) {
        if (prime >= min) return prime;
    }
    // Setting the low bit starts at the first odd number not below min, so steps of 2 stay on odd
    // candidates.
    for (std::int64_t i = min | 1; i < std::numeric_limits<std::int32_t>::max(); i += 2) {
        if (IsPrime(i) && (i - 1) % HASH_PRIME != 0) return i;
    }
    return min;
}

const std::string ENUM_VALUE = "value__";

const Value& MemberValue(const Record& record, const char* name) {
    const Member* m = record.Find(name);
    if (!m) {
        throw FormatError(fmt::format("{} has no member \"{}\"", record.className, name));
    }
    return m->value;
}

}  // namespace

ClrType ClrType::Int32() {
    return {"System.Int32", MSCORLIB, TypeInfo::Of(PrimitiveType::Int32), false};
}

ClrType ClrType::String() {
    return {"System.String", MSCORLIB, TypeInfo::String(), false};
}

ClrType ClrType::Enum(std::string name, std::string library) {
    // Built while name and library still hold their text; the next statement moves both away.
    TypeInfo info = TypeInfo::Class(name, library);
    return {std::move(name), std::move(library), std::move(info), true};
}

// Each argument gets its own brackets inside the outer pair because a qualified name itself
// contains commas. Two arguments give the suffix `2[[first],[second]].
std::string GenericName(const std::string& base, const std::vector<ClrType>& arguments) {
    std::string name = fmt::format("{}`{}[", base, arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i) name += ',';
        name += '[';
        name += arguments[i].QualifiedName();
        name += ']';
    }
    name += ']';
    return name;
}

// Replays the growth of a table filled one entry at a time. For 8 entries the size goes 3, 7, 17;
// for 7 it stops at 7, because a table grows only when an entry no longer fits.
std::int32_t DictionaryHashSize(std::size_t count) {
    if (count == 0) return 0;
    std::int64_t size = GetPrime(0);
    while (size < static_cast<std::int64_t>(count)) {
        // A full table grows to the first prime past twice its size.
        const std::int64_t doubled = 2 * size;
        // The doubling is done in 64 bits, so it can pass the 32-bit range and still be compared
        // with the cap.
        size = doubled > MAX_PRIME_ARRAY_LENGTH ? MAX_PRIME_ARRAY_LENGTH : GetPrime(doubled);
    }
    return static_cast<std::int32_t>(size);
}

// Four items still fit the first capacity of 4, while 5 items give 8.
std::int32_t ListCapacity(std::size_t count) {
    if (count == 0) return 0;
    std::int64_t capacity = 4;
    while (capacity < static_cast<std::int64_t>(count)) capacity *= 2;
    return static_cast<std::int32_t>(capacity);
}

Value MakeValue(Graph& graph, const ClrType& type, Value raw) {
    // Values of other types pass through unchanged, and only enumerations cost an extra object in
    // the graph.
    if (!type.isEnum) return raw;
    Object& e = graph.NewRecord(type.name, type.library, true);
    e.AsRecord()->Add(ENUM_VALUE, TypeInfo::Of(PrimitiveType::Int32), std::move(raw));
    return Value::Of(&e);
}

Object& NewEqualityComparer(Graph& graph, const ClrType& key) {
    return graph.NewRecord(
        GenericName("System.Collections.Generic.GenericEqualityComparer", {key}));
}

Object& NewDictionary(Graph& graph, const ClrType& key, const ClrType& value, Object& comparer,
                      const std::vector<std::pair<Value, Value>>& entries) {
    Object& dict =
        graph.NewRecord(GenericName("System.Collections.Generic.Dictionary", {key, value}));
    // This reference stays valid while the array and pairs are created below, because the graph's
    // deque does not move existing objects.
    Record& r = *dict.AsRecord();
    const auto count = entries.size();
    // Version equals the number of adds that would have filled the dictionary, one step per entry.
    r.Add("Version", TypeInfo::Of(PrimitiveType::Int32),
          Value::Int32(static_cast<std::int32_t>(count)));
    r.Add("Comparer", TypeInfo::SystemClass(comparer.AsRecord()->className), Value::Of(&comparer));
    r.Add("HashSize", TypeInfo::Of(PrimitiveType::Int32), Value::Int32(DictionaryHashSize(count)));
    // An empty dictionary gets no KeyValuePairs member at all, which DictionaryEntries reads back
    // as no pairs.
    if (count == 0) return dict;

    const std::string pairName =
        GenericName("System.Collections.Generic.KeyValuePair", {key, value});
    Object& array = graph.NewArray(ArrayForm::Binary, TypeInfo::SystemClass(pairName));
    Array& a = *array.AsArray();
    a.lengths = {static_cast<std::int32_t>(count)};
    a.elements.reserve(count);
    for (const auto& [k, v] : entries) {
        // Pairs are structures, so they are marked as value types to be written inline in the
        // array, and the empty library name makes them system classes.
        Object& pair = graph.NewRecord(pairName, {}, true);
        Record& p = *pair.AsRecord();
        p.members.reserve(2);
        p.Add("key", key.memberType, MakeValue(graph, key, k));
        p.Add("value", value.memberType, MakeValue(graph, value, v));
        a.elements.push_back(Value::Of(&pair));
    }
    r.Add("KeyValuePairs", TypeInfo::SystemClass(pairName + "[]"), Value::Of(&array));
    return dict;
}

Object& NewInt32List(Graph& graph, const std::vector<std::int32_t>& items) {
    Object& list =
        graph.NewRecord(GenericName("System.Collections.Generic.List", {ClrType::Int32()}));
    Object& backing =
        graph.NewArray(ArrayForm::SinglePrimitive, TypeInfo::Of(PrimitiveType::Int32));
    Array& a = *backing.AsArray();
    const std::int32_t capacity = ListCapacity(items.size());
    // The array's length is the capacity, not the item count: 5 items give 8 slots, the last 3
    // filled with zeros, and _size records that 5 are in use.
    a.lengths = {capacity};
    a.elements.reserve(static_cast<std::size_t>(capacity));
    for (std::int32_t item : items) a.elements.push_back(Value::Int32(item));
    a.elements.resize(static_cast<std::size_t>(capacity), Value::Int32(0));

    const auto size = static_cast<std::int32_t>(items.size());
    Record& r = *list.AsRecord();
    r.Add("_items", TypeInfo::ArrayOf(PrimitiveType::Int32), Value::Of(&backing));
    r.Add("_size", TypeInfo::Of(PrimitiveType::Int32), Value::Int32(size));
    r.Add("_version", TypeInfo::Of(PrimitiveType::Int32), Value::Int32(size));
    return list;
}

// The returned pointers lead into the graph's own records, so they are valid only while the graph
// lives and those member lists stay unchanged.
std::vector<std::pair<const Value*, const Value*>> DictionaryEntries(const Record& dictionary) {
    std::vector<std::pair<const Value*, const Value*>> entries;
    const Member* pairs = dictionary.Find("KeyValuePairs");
    if (!pairs || pairs->value.IsNull()) return entries;
    // A primitive value has no object, so it ends up as a null array and is rejected like a record
    // or string would be.
    const Array* array = pairs->value.object ? pairs->value.object->AsArray() : nullptr;
    if (!array) {
        throw FormatError(fmt::format("{}: KeyValuePairs is not an array", dictionary.className));
    }
    entries.reserve(array->elements.size());
    for (const Value& element : array->elements) {
        const Record* pair = element.object ? element.object->AsRecord() : nullptr;
        if (!pair) {
            throw FormatError(
                fmt::format("{}: a key/value pair is not a record", dictionary.className));
        }
        entries.emplace_back(&MemberValue(*pair, "key"), &MemberValue(*pair, "value"));
    }
    return entries;
}

std::vector<std::int32_t> Int32ListItems(const Record& list) {
    const std::int32_t size = Int32Of(MemberValue(list, "_size"), list.className + "._size");
    const Value& items = MemberValue(list, "_items");
    std::vector<std::int32_t> result;
    if (items.IsNull()) {
        // A list without a backing array is accepted only if it also claims to be empty.
        if (size != 0) throw FormatError(list.className + ": null _items with a non-zero _size");
        return result;
    }
    const Array* array = items.object ? items.object->AsArray() : nullptr;
    if (!array) throw FormatError(list.className + ": _items is not an array");
    // The sign is tested first, since a negative size cast to size_t would turn into a huge
    // number.
    if (size < 0 || static_cast<std::size_t>(size) > array->elements.size()) {
        throw FormatError(fmt::format("{}: _size {} does not fit its {} items", list.className,
                                      size, array->elements.size()));
    }
    result.reserve(static_cast<std::size_t>(size));
    // Slots past _size are spare capacity, so they are neither returned nor checked for their
    // type.
    for (std::int32_t i = 0; i < size; ++i) {
        result.push_back(Int32Of(array->elements[static_cast<std::size_t>(i)], list.className));
    }
    return result;
}

// An enumeration record is opened by one recursive call, which cannot go deeper because the inner
// value is already known to be primitive. Other primitive types, Int64 included, are refused
// rather than narrowed.
std::int32_t Int32Of(const Value& value, const std::string& what) {
    if (value.kind == Value::Kind::Object && value.object) {
        const Record* e = value.object->AsRecord();
        const Member* inner = e ? e->Find(ENUM_VALUE) : nullptr;
        if (inner && inner->value.kind == Value::Kind::Primitive)
            return Int32Of(inner->value, what);
    }
    if (value.IsPrimitive(PrimitiveType::Int32)) return value.AsInt32();
    throw FormatError(fmt::format("{}: expected an Int32", what));
}

}  // namespace nrbf
