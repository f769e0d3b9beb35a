/*
 * Collects an object's colour parts from the engine adapters, then passes the same result through
 * the added finders in the order they were added.
 */
#include "framework/tweens/ColorTargetFinder.h"

#include <utility>
#include <vector>

#include "framework/tweens/EngineColorTargets.h"

namespace Vellum::Tweens {

namespace {

struct Entry {
    int id;
    ColorTargetFinder::Finder finder;
};

std::vector<Entry>& Finders() {
    // Built on first use, so a finder can be added even during static initialisation.
    static std::vector<Entry> finders;
    return finders;
}

}  // namespace

ColorTargets ColorTargetFinder::Find(engine::GameObject& object) {
    ColorTargets found;
    EngineColorTargets::Find(object, found);
    if (Finders().empty()) return found;
    // Copy: a finder may add or remove finders.
    std::vector<Entry> finders = Finders();
    for (const Entry& e : finders) e.finder(object, found);
    return found;
}

int ColorTargetFinder::Add(Finder finder) {
    static int nextId = 0;
    // Ids start at 1 and are not reused after a removal, so an old id can't remove a newer finder.
    Finders().push_back({++nextId, std::move(finder)});
    return nextId;
}

void ColorTargetFinder::Remove(int id) {
    auto& finders = Finders();
    for (auto it = finders.begin(); it != finders.end(); ++it) {
        if (it->id == id) {
            finders.erase(it);
            return;
        }
    }
}

}  // namespace Vellum::Tweens
