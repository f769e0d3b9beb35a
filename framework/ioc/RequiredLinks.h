#pragma once
// The check a component makes once, when it starts, that the collaborators it cannot work
// without were given to it. Each missing one is named in an error with the component's class
// and object, and the component switches itself off, so a scene wired wrong says so at once
// instead of doing nothing quietly; the rest of its code then uses those links unguarded.

#include <initializer_list>

namespace engine {
class Component;
}

namespace Vellum::IOC {

/// One collaborator: the name of its class, as the error shows it, and the pointer given.
struct RequiredLink {
    const char* name;
    const void* service;
};

/// True when every link is set; otherwise logs one error per missing link
/// ("Launcher on \"Launcher\" has no GameManager: it stays off") and disables `component`.
bool RequireLinks(engine::Component& component, std::initializer_list<RequiredLink> links);

}  // namespace Vellum::IOC
