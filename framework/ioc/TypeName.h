#pragma once
// Short class names ("BubbleGrid", not "hexfall::BubbleGrid") for the container's messages.

#include <string>
#include <typeindex>

namespace Vellum::IOC {

/// The unqualified name of a class, as a reader of the game would write it.
std::string ShortTypeName(std::type_index type);
/// The full name, namespaces included ("Vellum::ObjectPool").
std::string QualifiedTypeName(std::type_index type);

}  // namespace Vellum::IOC
