/*
 * Turns a type_index into readable text by demangling its raw name, then cutting the namespaces
 * off for the short form.
 */
#include "framework/ioc/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Vellum::IOC {

std::string QualifiedTypeName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

std::string ShortTypeName(std::type_index type) {
    std::string name = QualifiedTypeName(type);
    // Drop namespaces, but not the "::" inside template arguments.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        // For "a::Box<b::C>" the colons at depth 0 set start to 3, those inside the brackets are
        // ignored, and the result is "Box<b::C>".
        if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

}  // namespace Vellum::IOC
