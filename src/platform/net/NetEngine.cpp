// Placeholder until the Beast transport lands: keeps state, sends nothing.
#include <atomic>
#include <map>
#include <mutex>

#include "platform/net/Engine.h"

namespace platform::net {
namespace {
class OfflineEngine : public Engine {
public:
    void Connect() override {}
    void Disconnect() override {}
    void Shutdown() override {}
    void Emit(const std::string&, Json) override {}
    void SetQuery(const std::string& key, const std::string& value) override {
        std::lock_guard lock(mutex_);
        query_[key] = value;
    }
    void RemoveQuery(const std::string& key) override {
        std::lock_guard lock(mutex_);
        query_.erase(key);
    }
    bool IsConnected() const override { return false; }
    std::string Id() const override { return {}; }
    uint64_t DroppedCount() const override { return 0; }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> query_;
};
}  // namespace

std::shared_ptr<Engine> Engine::Create(SocketOptions, std::weak_ptr<Sink>) {
    return std::make_shared<OfflineEngine>();
}
}  // namespace platform::net
