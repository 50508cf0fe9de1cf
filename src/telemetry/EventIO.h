#pragma once
#include <string>

// The Socket.IO event of a message type or a handler. A message type carries it as
//     static constexpr EventIO eventIO{"init_session"};
struct EventIO {
    const char* Name;
};

template <class T>
concept HasEventIO = requires {
    { T::eventIO.Name } -> std::convertible_to<const char*>;
};
