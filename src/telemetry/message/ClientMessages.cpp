/*
 * Starts a session request from device values; the remaining fields keep their defaults.
 */
#include "telemetry/message/ClientMessages.h"

#include "platform/Device.h"

namespace com::ostrel::sdk::message {

CSInitSession CSInitSession::Create() {
    CSInitSession m;
    m.timeZone = platform::Device::TimeZoneName();
    m.packageName = platform::Device::PackageName();
    return m;
}

}  // namespace com::ostrel::sdk::message
