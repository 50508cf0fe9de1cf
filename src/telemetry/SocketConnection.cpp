#include "telemetry/SocketConnection.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <utility>

#include "platform/Log.h"
#include "platform/LogThrottle.h"
#include "platform/World.h"

void ObservableHeaders::Set(const std::string& key, const std::string& value) {
    values_[key] = value;
    // Values set before Bind, or after the manager is gone, are only stored; the weak pointer does
    // not prolong the manager's life.
    if (auto m = manager_.lock()) {
        m->SetQuery(key, value);
    }
}

void ObservableHeaders::Remove(const std::string& key) {
    values_.erase(key);
    if (auto m = manager_.lock()) {
        m->RemoveQuery(key);
    }
}

void ObservableHeaders::Bind(std::shared_ptr<ISocketManager> manager) {
    manager_ = manager;
    for (const auto& [k, v] : values_) {
        manager->SetQuery(k, v);
    }
}

void SocketConnection::OnCreate() {
    platform::World::Current().KeepAcrossScenes(&gameObject());
    if (serverAddress.empty()) {
        // A deployment that names no server has telemetry off: nothing is sent anywhere.
        platform::Log::Info("telemetry: off (the deployment names no server)");
        return;
    }
    InitConnection();
    if (autoConnect) {
        Connect();
    }
}

void SocketConnection::InitConnection() {
    ISocketManager::Options options;
    options.address = serverAddress;
    // A configured 0 or -5 becomes 1; cast directly, a negative limit would wrap to a huge size_t.
    options.maxIncomingMessage = static_cast<size_t>(std::max<int64_t>(1, maxIncomingMessage));
    options.caFile = caFile;
    socketManager = ISocketManager::Create(options);
    headers.Bind(socketManager);
    // Through the virtual slots, so a derived class's overrides receive them. The handlers
    // die with the manager, which this component owns.
    socketManager->On(SocketEventType::Connect, [this] { OnServerConnect(); });
    socketManager->On(SocketEventType::Disconnect, [this] { OnServerDisconnect(); });
    socketManager->On(SocketEventType::Error, [this] { OnError(); });
    socketManager->On("reconnect", [this](const platform::Json&) { OnReconnect(); });
    socketManager->OnAny(
        [this](const std::string& event, const platform::Json& args) { OnAnyEvent(event, args); });
    // Needs socketManager in place, because Register returns without binding while it is null.
    RegisterOwnHandlers();
}

void SocketConnection::Connect() {
    if (connect || !socketManager) {
        return;
    }
    // Set before Open, so a nested call to Connect while opening returns at once.
    connect = true;
    socketManager->Open();
}

void SocketConnection::Disconnect() {
    if (socketManager) {
        socketManager->Close();
    }
}

void SocketConnection::OnServerConnect() {
    // Cleared first, so an empty new id cannot leave the previous session's id in the query.
    headers.Remove("session");
    std::string id = socketManager ? socketManager->Id() : std::string();
    if (!id.empty()) {
        headers.Set("session", id);
    }
    isConnected = true;
}

void SocketConnection::OnServerDisconnect() {
    isConnected = false;
}

void SocketConnection::OnReconnect() {
    isConnected = true;
}

void SocketConnection::OnQuit() {
    quitting = true;
}

void SocketConnection::OnDestroy() {
    // Close is called only if OnQuit ran before; otherwise just this component's reference is
    // released.
    if (quitting && socketManager) {
        socketManager->Close();
    }
    // The manager goes with the component: nothing could reach its handlers afterwards.
    socketManager.reset();
    callbacks.clear();
}

void SocketConnection::Emit(const std::string& eventName, platform::Json arg) {
    if (!socketManager) {
        return;
    }
    platform::Json args = platform::Json::array();
    args.push_back(std::move(arg));
    socketManager->Emit(eventName, std::move(args));
}

// Null means obj is not registered; an empty list means it is, with an empty table.
const std::vector<CallbackInfo>* SocketConnection::CallbacksOf(const void* obj) const {
    auto it = callbacks.find(obj);
    return it == callbacks.end() ? nullptr : &it->second;
}

void SocketConnection::AddCallback(const void* obj, const std::string& eventName,
                                   ISocketManager::HandlerId id) {
    callbacks[obj].emplace_back(eventName, id);
}

void SocketConnection::AddCallback(const void* obj, SocketEventType type,
                                   ISocketManager::HandlerId id) {
    callbacks[obj].emplace_back(type, id);
}

void SocketConnection::UnRegisterKey(const void* obj) {
    if (!obj || !socketManager) {
        return;
    }
    auto it = callbacks.find(obj);
    if (it == callbacks.end()) {
        return;
    }
    for (const CallbackInfo& info : it->second) {
        // The ids live in the entry, so the handlers come off before it is erased.
        socketManager->Off(info.Callback);
    }
    callbacks.erase(it);
}

bool SocketConnection::IsBound(const std::string& event) const {
    for (const auto& [obj, infos] : callbacks) {
        for (const CallbackInfo& info : infos) {
            if (info.Event == event) {
                return true;
            }
        }
    }
    return false;
}

void SocketConnection::OnAnyEvent(const std::string& event, const platform::Json& args) {
    if (IsBound(event)) {
        return;
    }
    // A server that floods us with them must not flood the log; the arguments stay out of it,
    // as they may carry what no log should hold.
    uint64_t n = ++unknownEvents;
    constexpr size_t kShown = 32;
    std::string name = event.size() > kShown ? event.substr(0, kShown) + "..." : event;
    size_t count = args.is_array() ? args.size() : 1;
    std::string line = unknownEventLog.Pass(
        "Receive unknown event: " + platform::ToCompactText(platform::Json(name)) + " with " +
        std::to_string(count) + (count == 1 ? " argument" : " arguments") + ", ignored (" +
        std::to_string(n) + " so far)");
    if (!line.empty()) {
        platform::Log::Error(line);
    }
}

void SocketConnection::Guarded(const std::string& what, const std::function<void()>& call) {
    std::string line;
    try {
        call();
        return;
    } catch (const std::exception& e) {
        line = "Socket handler " + what + " failed: " + platform::Shorten(e.what(), 300);
    } catch (...) {
        line = "Socket handler " + what + " failed";
    }
    // Both kinds of failure share one throttle; an empty result means this line is held back.
    line = handlerErrors.Pass(line);
    if (!line.empty()) {
        platform::Log::Error(line);
    }
}

std::string SocketConnection::TypeNameOf(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw name if demangling fails. The text is copied before the free, since
    // __cxa_demangle returns a malloc buffer that the caller owns.
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}
