#pragma once
#include <optional>
#include <string>

#include "telemetry/ISocketManager.h"

// One handler that Register put on the socket for a bound object.
struct CallbackInfo {
    CallbackInfo(std::string eventName, ISocketManager::HandlerId callback)
        : Event(std::move(eventName)), Callback(callback) {}
    CallbackInfo(SocketEventType eventType, ISocketManager::HandlerId callback)
        : EventType(eventType), Callback(callback) {}

    // The event name, or none for a connection notification.
    std::optional<std::string> Event;
    SocketEventType EventType = SocketEventType::Connect;
    ISocketManager::HandlerId Callback = 0;
};
