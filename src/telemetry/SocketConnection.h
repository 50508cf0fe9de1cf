#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/LogThrottle.h"
#include "telemetry/CallbackInfo.h"
#include "telemetry/EventTable.h"
#include "telemetry/ISocketManager.h"
#include "telemetry/JsonEncoder.h"

// The handshake query of a connection; changes reach the socket client at once, so later
// handshakes carry them.
class ObservableHeaders {
public:
    void Set(const std::string& key, const std::string& value);
    void Remove(const std::string& key);
    const std::map<std::string, std::string>& values() const { return values_; }
    size_t count(const std::string& key) const { return values_.count(key); }
    // Pushes the current entries to the manager and follows it from now on.
    void Bind(std::shared_ptr<ISocketManager> manager);

private:
    std::map<std::string, std::string> values_;
    std::weak_ptr<ISocketManager> manager_;
};

// Owns one Socket.IO connection and binds server events to handler methods by table.
class SocketConnection : public platform::Component {
public:
    // The Socket.IO endpoint; the deployment config usually supplies it.
    std::string serverAddress = "http://127.0.0.1:3000/socket.io/";
    bool autoConnect = true;
    // The largest message taken from the server, in bytes (the server's own default limit).
    int64_t maxIncomingMessage = 1000000;
    // Extra trusted CA certificates (PEM) for a wss:// server with a private CA.
    std::string caFile;

    static void Describe(platform::FieldTable<SocketConnection>& t) {
        t.Field("serverAddress", &SocketConnection::serverAddress);
        t.Field("autoConnect", &SocketConnection::autoConnect);
        t.Field("maxIncomingMessage", &SocketConnection::maxIncomingMessage);
        t.Field("caFile", &SocketConnection::caFile);
    }

    void Connect();
    void Disconnect();
    bool IsConnected() const { return isConnected; }
    const ObservableHeaders& Headers() const { return headers; }

    template <Bindable T>
    void Register(T* obj);
    template <class T>
    void UnRegister(T* obj) {
        UnRegisterKey(static_cast<const void*>(obj));
    }
    // The bindings recorded for obj (tests, dumps).
    const std::vector<CallbackInfo>* CallbacksOf(const void* obj) const;

    template <class T>
    void Send(const std::string& eventName, const T* obj) {
        if (!obj || !socketManager) {
            return;
        }
        Emit(eventName, JsonEncoder::ToJson(*obj));
    }
    template <class T>
    void Send(const T* obj) {
        if (!obj || !socketManager) {
            return;
        }
        if constexpr (HasEventIO<T>) {
            Emit(T::eventIO.Name, JsonEncoder::ToJson(*obj));
        } else {
            platform::Log::Error("Emit unknown event: " + TypeNameOf(typeid(T)));
        }
    }

    void OnCreate() override;
    void OnDestroy() override;
    void OnQuit() override;

protected:
    virtual void OnServerConnect();
    virtual void OnError() {}
    virtual void OnServerDisconnect();
    virtual void OnReconnect();
    // Binds this object's own handlers; a class with a table overrides it with Register(this).
    virtual void RegisterOwnHandlers() {}

    void Emit(const std::string& eventName, platform::Json arg);
    static std::string TypeNameOf(const std::type_info& type);

    std::shared_ptr<ISocketManager> socketManager;
    ObservableHeaders headers;
    bool connect = false;
    std::map<const void*, std::vector<CallbackInfo>> callbacks;
    bool quitting = false;
    bool isConnected = false;

private:
    void InitConnection();
    void AddCallback(const void* obj, const std::string& eventName, ISocketManager::HandlerId id);
    void AddCallback(const void* obj, SocketEventType type, ISocketManager::HandlerId id);
    void UnRegisterKey(const void* obj);
    // Logs a server event that no bound object handles; nothing else happens to it.
    void OnAnyEvent(const std::string& event, const platform::Json& args);
    bool IsBound(const std::string& event) const;
    void Guarded(const std::string& what, const std::function<void()>& call);

    uint64_t unknownEvents = 0;
    // A flood of them is logged a burst at a time, then once a second.
    platform::LogThrottle unknownEventLog;
    // A server can send a reply that fails its handler every frame.
    platform::LogThrottle handlerErrors;
};

template <Bindable T>
void SocketConnection::Register(T* obj) {
    const void* key = static_cast<const void*>(obj);
    if (!obj || !socketManager || callbacks.count(key)) {
        return;
    }
    callbacks[key];  // bound, even with an empty table
    for (const auto& entry : EventTable<T>::Of()) {
        std::string what = TypeNameOf(typeid(T)) + "." + entry.method;
        if (entry.onConnection) {
            const std::pair<SocketEventType, ConnectionEvents> kinds[] = {
                {SocketEventType::Connect, ConnectionEvents::Connected},
                {SocketEventType::Disconnect, ConnectionEvents::Disconnected},
                {SocketEventType::Error, ConnectionEvents::Error},
            };
            for (const auto& kind : kinds) {
                auto handler = [this, obj, fn = entry.onConnection, value = kind.second, what] {
                    Guarded(what, [&] { fn(*obj, value); });
                };
                AddCallback(key, kind.first, socketManager->On(kind.first, handler));
            }
        } else {
            auto handler = [this, obj, fn = entry.onEvent, what](const platform::Json& args) {
                Guarded(what, [&] { fn(*obj, args); });
            };
            AddCallback(key, entry.event, socketManager->On(entry.event, handler));
        }
    }
}
