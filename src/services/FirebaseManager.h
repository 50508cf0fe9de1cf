#pragma once
#include <string>

// The analytics and remote-config wrapper. (Skeleton: the services issue fills it in.)
class FirebaseManager {
public:
    static void Log(const std::string& key);
};
