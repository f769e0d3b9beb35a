/*
 * Goes through the whole list before switching the component off, so a single start reports every
 * missing collaborator.
 */
#include "framework/ioc/RequiredLinks.h"

#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "framework/ioc/TypeName.h"

namespace Vellum::IOC {

bool RequireLinks(engine::Component& component, std::initializer_list<RequiredLink> links) {
    bool complete = true;
    for (const RequiredLink& link : links) {
        if (link.service) continue;
        complete = false;
        // Component is polymorphic, so typeid of the reference gives the object's actual class,
        // and the error names the subclass.
        engine::Log::Error("{0} on \"{1}\" has no {2}: it stays off",
                           ShortTypeName(std::type_index(typeid(component))),
                           component.GetGameObject().Name(), link.name);
    }
    // A complete or empty list leaves the enabled state as it was.
    if (!complete) component.SetEnabled(false);
    return complete;
}

}  // namespace Vellum::IOC
