#include "services/FirebaseManager.h"

void FirebaseManager::Init() {}
void FirebaseManager::_InitFirebase() {}
void FirebaseManager::EventLogin() {}
void FirebaseManager::Log(const std::string& /*key*/) {}
void FirebaseManager::InitRemoteConfig() {}
void FirebaseManager::FetchDataAsync() {}
std::string FirebaseManager::GetStringValueConfig(const std::string&, const std::string& def) {
    return def;
}
int32_t FirebaseManager::GetIntValueConfig(const std::string&, int32_t def) {
    return def;
}
bool FirebaseManager::GetBoolValueConfig(const std::string&, bool def) {
    return def;
}
float FirebaseManager::GetFloatValueConfig(const std::string&, float def) {
    return def;
}
