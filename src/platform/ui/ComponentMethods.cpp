/*
 * Maps operation names to type-erased calls, so content can run a component's method by name.
 * Registration fills one process-wide table; Has and Invoke share one lookup, so they agree on
 * what exists.
 */
#include "platform/ui/ComponentMethods.h"

#include <map>

namespace platform {
namespace {
struct Entry {
    std::function<bool(Component*)> matches;
    std::function<void(Component*, int)> call;
};
// Built on first use, so registering works even during static initialization.
std::multimap<std::string, Entry>& Table() {
    static std::multimap<std::string, Entry> table;
    return table;
}
const Entry* FindEntry(Component* target, const std::string& name) {
    if (!target) {
        return nullptr;
    }
    // Several types may share a name. Equal keys keep their insertion order, so if a base and a
    // derived type both match, the one registered first wins.
    auto [lo, hi] = Table().equal_range(name);
    for (auto it = lo; it != hi; ++it) {
        if (it->second.matches(target)) {
            return &it->second;
        }
    }
    return nullptr;
}
}  // namespace

void ComponentMethods::Insert(const std::string& name, std::function<bool(Component*)> matches,
                              std::function<void(Component*, int)> call) {
    Table().emplace(name, Entry{std::move(matches), std::move(call)});
}

bool ComponentMethods::Has(Component* target, const std::string& name) {
    return FindEntry(target, name) != nullptr;
}

bool ComponentMethods::Invoke(Component* target, const std::string& name, int argument) {
    const Entry* e = FindEntry(target, name);
    if (!e) {
        return false;
    }
    // Copy: the operation may register more methods or clear the table.
    auto call = e->call;
    call(target, argument);
    return true;
}

void ComponentMethods::Clear() { Table().clear(); }

}  // namespace platform
