#include <utility>

#include "platform/net/SocketIOClient.h"
#include "telemetry/ISocketManager.h"

namespace {

// ISocketManager over our own Socket.IO client.
class SocketIOManager final : public ISocketManager {
public:
    explicit SocketIOManager(const Options& options) : client_(MakeOptions(options)) {}

    void Open() override { client_.Connect(); }
    void Close() override { client_.Disconnect(); }
    std::string Id() const override { return client_.Id(); }
    void SetQuery(const std::string& key, const std::string& value) override {
        client_.SetQuery(key, value);
    }
    void RemoveQuery(const std::string& key) override { client_.RemoveQuery(key); }
    void Emit(const std::string& event, platform::Json args) override {
        client_.Emit(event, std::move(args));
    }
    void EmitWithAck(const std::string& event, platform::Json args, AckHandler handler) override {
        client_.EmitWithAck(event, std::move(args), std::move(handler));
    }
    HandlerId On(const std::string& event, EventHandler handler) override {
        return client_.On(event, std::move(handler));
    }
    HandlerId On(SocketEventType type, std::function<void()> handler) override {
        switch (type) {
            case SocketEventType::Connect:
                return client_.OnConnect(std::move(handler));
            case SocketEventType::Disconnect:
                return client_.OnDisconnect([h = std::move(handler)](const std::string&) { h(); });
            case SocketEventType::Error:
                break;
        }
        return client_.OnError([h = std::move(handler)](const std::string&) { h(); });
    }
    HandlerId OnAny(AnyHandler handler) override { return client_.OnAny(std::move(handler)); }
    void Off(HandlerId id) override { client_.Off(id); }

private:
    static platform::net::SocketOptions MakeOptions(const Options& options) {
        platform::net::SocketOptions o;
        o.url = options.address;
        o.maxIncomingMessage = options.maxIncomingMessage;
        o.caFile = options.caFile;
        return o;
    }
    platform::net::SocketIOClient client_;
};

ISocketManager::Factory& CurrentFactory() {
    // Built on first use, so it is ready even if SetFactory runs during static initialization.
    static ISocketManager::Factory factory;
    return factory;
}

}  // namespace

std::shared_ptr<ISocketManager> ISocketManager::Create(const Options& options) {
    // An empty std::function tests false, so setting an empty factory brings the default back.
    if (auto& f = CurrentFactory()) {
        return f(options);
    }
    return std::make_shared<SocketIOManager>(options);
}

void ISocketManager::SetFactory(Factory factory) {
    CurrentFactory() = std::move(factory);
}
