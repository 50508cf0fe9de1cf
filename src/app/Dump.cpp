/*
 * Turns a world into a JSON tree: DumpWorld starts at the root objects, and DumpObject writes one
 * object with its components, then calls itself for each child transform. WriteDump indents the
 * result by two spaces and hands it to the atomic file writer.
 */
#include "app/Dump.h"

#include "platform/Component.h"
#include "platform/Files.h"
#include "platform/World.h"

namespace {
platform::Json DumpObject(const platform::GameObject& go) {
    platform::Json o = platform::Json::object();
    o["name"] = go.name;
    o["active"] = go.IsActiveSelf();
    o["activeInTree"] = go.IsActiveInTree();
    if (!go.tag.empty()) {
        o["tag"] = go.tag;
    }
    const platform::Vec3 p = go.transform().position();
    o["position"] = platform::Json::array({p.x, p.y, p.z});
    platform::Json comps = platform::Json::array();
    for (const auto& c : go.components()) {
        platform::Json cj = platform::Json::object();
        cj["type"] = c->TypeName();
        cj["enabled"] = c->enabled();
        // The component adds its own keys beside type and enabled, so writing either of those
        // names there would replace the value set above.
        c->DumpState(cj);
        comps.push_back(std::move(cj));
    }
    o["components"] = std::move(comps);
    platform::Json kids = platform::Json::array();
    for (const platform::Transform* t : go.transform().children()) {
        kids.push_back(DumpObject(t->gameObject()));
    }
    o["children"] = std::move(kids);
    return o;
}
}  // namespace

platform::Json DumpWorld(const platform::World& world) {
    platform::Json out = platform::Json::object();
    out["scene"] = world.ActiveSceneName();
    platform::Json roots = platform::Json::array();
    for (platform::GameObject* go : world.RootObjects()) {
        platform::Json o = DumpObject(*go);
        // Added here rather than in DumpObject, so the roots carry a scene name and nested objects
        // do not.
        o["sceneName"] = go->sceneName();
        roots.push_back(std::move(o));
    }
    out["objects"] = std::move(roots);
    return out;
}

void WriteDump(const platform::World& world, const std::string& path) {
    platform::WriteTextFileAtomic(path, DumpWorld(world).dump(2) + "\n");
}
