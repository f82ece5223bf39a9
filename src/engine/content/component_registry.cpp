/*
 * Holds the table of component types by name, which registrations fill and lookups read.
 */
#include "engine/content/component_registry.h"

namespace Engine {

std::map<std::string, ComponentType>& ComponentRegistry::Types() {
    // Built on first use, since registrations run during static initialisation, before main.
    static std::map<std::string, ComponentType> types;
    return types;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    for (auto& [name, type] : Types()) names.push_back(name);
    return names;
}

}  // namespace Engine
