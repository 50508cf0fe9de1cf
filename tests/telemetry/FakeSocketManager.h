#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "telemetry/ISocketManager.h"

// The network edge for unit tests: records what the game sends and lets a test play what the
// server would send. Handlers run at once, as they would on the main thread.
class FakeSocketManager : public ISocketManager {
public:
    struct Sent {
        std::string event;
        platform::Json args;
    };

    void Open() override { ++opens; }
    void Close() override { ++closes; }
    std::string Id() const override { return id; }
    void SetQuery(const std::string& key, const std::string& value) override { query[key] = value; }
    void RemoveQuery(const std::string& key) override { query.erase(key); }
    void Emit(const std::string& event, platform::Json args) override {
        sent.push_back({event, std::move(args)});
    }
    // Acknowledged events are recorded as any other; a test answers them with Ack or Lose.
    void EmitWithAck(const std::string& event, platform::Json args, AckHandler handler) override {
        sent.push_back({event, args});
        acks.emplace_back(sent.size() - 1, std::move(handler));
    }
    // The server acknowledges the oldest waiting event.
    void AckOldest(const platform::Json& answer) {
        auto [index, handler] = std::move(acks.front());
        acks.erase(acks.begin());
        handler(true, answer);
    }
    // The connection drops: every waiting acknowledgement fails, then the disconnect is heard.
    void Drop() {
        id.clear();
        auto waiting = std::move(acks);
        acks.clear();
        Notify(SocketEventType::Disconnect);
        for (auto& [index, handler] : waiting) {
            handler(false, platform::Json());
        }
    }
    HandlerId On(const std::string& event, EventHandler handler) override {
        named[next] = {event, std::move(handler)};
        return next++;
    }
    HandlerId On(SocketEventType type, std::function<void()> handler) override {
        notes[next] = {type, std::move(handler)};
        return next++;
    }
    HandlerId OnAny(AnyHandler handler) override {
        any[next] = std::move(handler);
        return next++;
    }
    void Off(HandlerId h) override {
        named.erase(h);
        notes.erase(h);
        any.erase(h);
    }

    // The server emits an event. As in the real client, catch-all handlers hear it first, and
    // the reconnect notice is not a server event.
    void Fire(const std::string& event, const platform::Json& args) {
        if (event != "reconnect") {
            auto all = any;
            for (auto& [h, handler] : all) {
                if (any.count(h))
                    handler(event, args);
            }
        }
        auto copy = named;
        for (auto& [h, entry] : copy) {
            if (entry.first == event && named.count(h))
                entry.second(args);
        }
    }
    void Notify(SocketEventType type) {
        auto copy = notes;
        for (auto& [h, entry] : copy) {
            if (entry.first == type && notes.count(h))
                entry.second();
        }
    }
    // A (re)connection as the client reports it: the socket gets its id, then "connect".
    void ConnectAs(const std::string& socketId) {
        id = socketId;
        Notify(SocketEventType::Connect);
    }
    size_t HandlerCount() const { return named.size() + notes.size() + any.size(); }
    std::vector<Sent> SentOf(const std::string& event) const {
        std::vector<Sent> out;
        for (const auto& s : sent) {
            if (s.event == event)
                out.push_back(s);
        }
        return out;
    }

    int opens = 0;
    int closes = 0;
    std::string id;
    std::map<std::string, std::string> query;
    std::vector<Sent> sent;
    std::vector<std::pair<size_t, AckHandler>> acks;  // index into sent, handler
    std::map<HandlerId, std::pair<std::string, EventHandler>> named;
    std::map<HandlerId, std::pair<SocketEventType, std::function<void()>>> notes;
    std::map<HandlerId, AnyHandler> any;
    HandlerId next = 1;
};

// Installs a fake for every connection made while it lives.
class FakeNetwork {
public:
    FakeNetwork() {
        ISocketManager::SetFactory([this](const ISocketManager::Options& o) {
            auto fake = std::make_shared<FakeSocketManager>();
            addresses.push_back(o.address);
            made.push_back(fake);
            return fake;
        });
    }
    ~FakeNetwork() { ISocketManager::SetFactory({}); }
    FakeSocketManager& last() { return *made.back(); }

    std::vector<std::shared_ptr<FakeSocketManager>> made;
    std::vector<std::string> addresses;
};
