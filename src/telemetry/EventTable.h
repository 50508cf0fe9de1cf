#pragma once
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Json.h"
#include "telemetry/ConnectionEvents.h"
#include "telemetry/EventIO.h"
#include "telemetry/JsonEncoder.h"

// The handlers a bound class offers, declared once next to the class:
//     static void Bindings(EventTable<ServerLogger>& t) {
//         t.On("OnInitSession", &ServerLogger::OnInitSession);     // event of SCInitSession
//         t.On("Refresh", EventIO{"refresh"}, &X::Refresh);        // named on the method
//         t.On("OnConnection", &X::OnConnection);                  // (ConnectionEvents)
//     }
// SocketConnection::Register walks it.
template <class T>
class EventTable {
public:
    struct Entry {
        std::string method;
        // The event name; empty for a connection handler.
        std::string event;
        std::function<void(T&, const platform::Json& args)> onEvent;
        std::function<void(T&, ConnectionEvents)> onConnection;
    };

    // One parameter whose type carries EventIO, or a ConnectionEvents parameter.
    template <class A>
    void On(const char* method, void (T::*handler)(A)) {
        using M = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<M, ConnectionEvents>) {
            entries_.push_back(
                {method, "", {}, [handler](T& obj, ConnectionEvents e) { (obj.*handler)(e); }});
        } else {
            static_assert(HasEventIO<M>, "the parameter type needs an EventIO name");
            On(method, M::eventIO, handler);
        }
    }

    // A handler named by its own EventIO; argument i of the event is read into parameter i.
    template <class... A>
    void On(const char* method, EventIO io, void (T::*handler)(A...)) {
        Entry e;
        e.method = method;
        e.event = io.Name;
        e.onEvent = [handler](T& obj, const platform::Json& args) {
            Call(obj, handler, args, std::index_sequence_for<A...>{});
        };
        entries_.push_back(std::move(e));
    }

    const std::vector<Entry>& entries() const { return entries_; }

    static const std::vector<Entry>& Of() {
        static const std::vector<Entry> table = [] {
            EventTable<T> t;
            T::Bindings(t);
            return t.entries_;
        }();
        return table;
    }

private:
    template <class P>
    static P Arg(const platform::Json& args, size_t i) {
        if (!args.is_array() || i >= args.size()) {
            throw wire::ReadError("argument " + std::to_string(i) + " is missing");
        }
        P value{};
        wire::Read(args[i], value, "argument " + std::to_string(i));
        return value;
    }
    template <class... A, size_t... I>
    static void Call(T& obj, void (T::*handler)(A...), const platform::Json& args,
                     std::index_sequence<I...>) {
        // Read every argument before the call, so a bad one calls nothing.
        std::tuple<std::remove_cvref_t<A>...> values{Arg<std::remove_cvref_t<A>>(args, I)...};
        (obj.*handler)(std::get<I>(values)...);
    }

    std::vector<Entry> entries_;
};

template <class T>
concept Bindable = requires(EventTable<T>& t) {
    T::Bindings(t);
};
