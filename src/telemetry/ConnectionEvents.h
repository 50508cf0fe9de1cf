#pragma once

// What a connection handler is told.
enum class ConnectionEvents { Connected = 0, Disconnected = 1, Error = 2 };
