#include "engine/ui/UIPass.h"

#include <array>
#include <typeinfo>
#include <unordered_map>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"

namespace engine::ui::detail {

namespace {
std::uint64_t current = 0;
std::uint64_t last = 0;

template <class T>
unsigned If(const Component& c, unsigned kind) {
    return dynamic_cast<const T*>(&c) ? kind : 0u;
}

unsigned WorkOut(const Component& c) {
    return If<RectTransform>(c, kRectTransform) | If<Canvas>(c, kCanvas) |
           If<CanvasRenderer>(c, kCanvasRenderer) | If<CanvasGroup>(c, kCanvasGroup) |
           If<Graphic>(c, kGraphic) | If<LayoutElement>(c, kLayoutElement) |
           If<LayoutGroup>(c, kLayoutGroup) | If<LayoutSource>(c, kLayoutSource) |
           If<Shadow>(c, kShadow) | If<PointerHandler>(c, kPointerHandler) |
           If<InputField>(c, kInputField);
}
}  // namespace

std::uint64_t CurrentPass() {
    return current;
}

PassScope::PassScope() {
    if (current != 0) return;
    outer = true;
    current = ++last;
}

PassScope::~PassScope() {
    if (outer) current = 0;
}

unsigned KindsOf(const Component& component) {
    // Keyed by the address of the class's type information: hashing it is free, where hashing
    // its name is not. A class seen through two such objects just gets two entries. A small
    // direct-mapped table in front of the map answers almost every call. The UI runs on the
    // main thread only; the map grows by one entry per class.
    struct Slot {
        const std::type_info* type = nullptr;
        unsigned kinds = 0;
    };
    static std::array<Slot, 64> recent;
    static std::unordered_map<const std::type_info*, unsigned> known;
    const std::type_info* type = &typeid(component);
    Slot& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63u];
    if (slot.type == type) return slot.kinds;
    auto it = known.find(type);
    unsigned k =
        it != known.end() ? it->second : known.emplace(type, WorkOut(component)).first->second;
    slot = {type, k};
    return k;
}

}  // namespace engine::ui::detail
