/*
 * Holds one table from control names to bindings, each with a key or an element name. Binding a
 * name again replaces its earlier binding.
 */
#include "engine/script/script_controls.h"

#include <map>

#include "engine/script/script_line.h"

namespace Engine {

namespace {

// The transparent comparator lets Find look up a string_view without building a string.
std::map<std::string, ScriptControls::Binding, std::less<>>& Table() {
    static std::map<std::string, ScriptControls::Binding, std::less<>> table;
    return table;
}

}  // namespace

std::string ScriptControls::Binding::Describe() const {
    if (key) return "key " + std::string(KeyName(*key));
    return ScriptLine::QuoteName(element);
}

void ScriptControls::Bind(const std::string& control, Key key) { Table()[control] = Binding{key, {}}; }

void ScriptControls::BindElement(const std::string& control, const std::string& elementName) {
    Table()[control] = Binding{std::nullopt, elementName};
}

void ScriptControls::Unbind(const std::string& control) { Table().erase(control); }
void ScriptControls::Clear() { Table().clear(); }

// The pointer leads into the table: it ends with Unbind or Clear of that control, and a rebind
// changes what it shows.
const ScriptControls::Binding* ScriptControls::Find(std::string_view control) {
    auto it = Table().find(control);
    return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> ScriptControls::Names() {
    std::vector<std::string> names;
    for (const auto& [name, binding] : Table()) names.push_back(name);
    return names;
}

}  // namespace Engine
