#pragma once
// The standard library's generic Dictionary and List as .NET serializes them, and the type
// names that go with them. Builders produce the shapes .NET writes; readers accept any library
// name and take members by name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "progression/nrbf/Graph.h"

namespace nrbf {

/// Full name of the core library, which system classes and their type arguments name.
inline const std::string MSCORLIB =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

/// A type as it appears inside generic names and member type infos.
struct ClrType {
    std::string name;     ///< "System.Int32", "SKIN_STATE"
    std::string library;  ///< full library name
    TypeInfo memberType;  ///< how a field of this type is declared
    bool isEnum = false;  ///< values are inline records holding `value__`

    static ClrType Int32();
    static ClrType String();
    /// An int32-based enumeration declared in `library`.
    static ClrType Enum(std::string name, std::string library);

    /// "Name, Library", as generic arguments spell it.
    std::string QualifiedName() const { return name + ", " + library; }
};

/// "base`N[[arg1],[arg2]]".
std::string GenericName(const std::string& base, const std::vector<ClrType>& arguments);

/// Bucket table size of a Dictionary filled by `count` adds from empty: 0 while it never held
/// storage, then the prime sizes its growth steps through (3, 7, 17, 37, 89, ...).
std::int32_t DictionaryHashSize(std::size_t count);

/// Capacity of a List filled by `count` adds from empty: 0, then 4 doubled as needed.
std::int32_t ListCapacity(std::size_t count);

/// A value of `type` for a member or pair slot: an inline enumeration record for enums.
Value MakeValue(Graph& graph, const ClrType& type, Value raw);

/// EqualityComparer<key>.Default as serialized: a member-less system class. One comparer may be
/// shared by several dictionaries, as the runtime's default instance is.
Object& NewEqualityComparer(Graph& graph, const ClrType& key);

/// A Dictionary<key, value> holding `entries` (raw keys and values, in enumeration order).
Object& NewDictionary(Graph& graph, const ClrType& key, const ClrType& value, Object& comparer,
                      const std::vector<std::pair<Value, Value>>& entries);

/// A List<Int32> holding `items`.
Object& NewInt32List(Graph& graph, const std::vector<std::int32_t>& items);

/// Key/value pairs of a dictionary record; none when it has no "KeyValuePairs" or it is null.
/// Raises FormatError when the record does not have the dictionary's shape.
std::vector<std::pair<const Value*, const Value*>> DictionaryEntries(const Record& dictionary);

/// Items of a List<Int32> record (the first `_size` of `_items`). Raises FormatError when the
/// record does not have the list's shape.
std::vector<std::int32_t> Int32ListItems(const Record& list);

/// An integer held by a primitive or by an enumeration record's `value__`; FormatError otherwise.
std::int32_t Int32Of(const Value& value, const std::string& what);

}  // namespace nrbf
