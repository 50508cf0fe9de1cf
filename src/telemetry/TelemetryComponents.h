#pragma once

// Component types of the telemetry SDK.
void RegisterTelemetryComponents();
