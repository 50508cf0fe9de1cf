#include "puzzles/LevelScreen.h"

#include <map>

#include "platform/Clock.h"

namespace {
constexpr size_t kHistory = 64;

struct Listeners {
    std::map<int, InterfaceEvents::Listener> byId;
    int nextId = 1;
    std::vector<InterfaceEvent> history;
};
Listeners& L() {
    static Listeners l;
    return l;
}
}  // namespace

int InterfaceEvents::Listen(Listener listener) {
    const int id = L().nextId++;
    L().byId[id] = std::move(listener);
    return id;
}

void InterfaceEvents::Stop(int id) {
    L().byId.erase(id);
}

void InterfaceEvents::Report(const std::string& name, const std::string& detail) {
    InterfaceEvent e{name, detail, platform::Clock::gameTime};
    auto& history = L().history;
    if (history.size() == kHistory) {
        history.erase(history.begin());
    }
    history.push_back(e);
    // A listener may stop itself or another (a level that wins and goes) while it hears: each
    // is looked up again before it is called.
    std::vector<int> ids;
    for (const auto& entry : L().byId) {
        ids.push_back(entry.first);
    }
    for (int id : ids) {
        const auto it = L().byId.find(id);
        if (it != L().byId.end()) {
            const Listener listener = it->second;
            listener(e);
        }
    }
}

const std::vector<InterfaceEvent>& InterfaceEvents::History() {
    return L().history;
}

void InterfaceEvents::Reset() {
    L() = Listeners{};
}
