#pragma once
// Description texts of enum members. C++ enums carry neither names nor attributes, so each enum
// that needs them declares its table next to its own definition, at global scope (a
// specialisation cannot sit inside another namespace):
//
//   enum class LocationList { MAIN_MENU, GAME_OVER };
//   template <>
//   struct Vellum::EnumDescriptions<LocationList> {
//       static constexpr Vellum::EnumMember<LocationList> MEMBERS[] = {
//           {LocationList::MAIN_MENU, "MAIN_MENU", "main_menu"},
//           {LocationList::GAME_OVER, "GAME_OVER"},
//       };
//   };

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Vellum {

/// One row of an enum's table: the member, its name, and its description text if it has one.
template <class E>
struct EnumMember {
    E value;
    std::string_view name;
    std::optional<std::string_view> description = std::nullopt;
};

/// Specialised per enum with a `static constexpr EnumMember<E> MEMBERS[]`.
template <class E>
struct EnumDescriptions;

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires {
    { EnumDescriptions<E>::MEMBERS[0] } -> std::convertible_to<const EnumMember<E>&>;
};

class EnumExtensions {
public:
    EnumExtensions() = delete;

    /// The member's description text, else its name; a value missing from the table gives
    /// its number.
    template <DescribedEnum E>
    static std::string GetDescription(E value) {
        for (const EnumMember<E>& member : EnumDescriptions<E>::MEMBERS) {
            if (member.value != value) continue;
            return std::string(member.description ? *member.description : member.name);
        }
        return std::to_string(+static_cast<std::underlying_type_t<E>>(value));
    }
};

}  // namespace Vellum
