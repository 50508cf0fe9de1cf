#include "services/FirebaseManager.h"

void FirebaseManager::Log(const std::string& /*key*/) {}
