#pragma once

namespace platform {

// Registers the platform's component types (camera, render, UI, audio, animation, physics,
// the scene switch) with the component registry. Called once at boot, before any scene loads.
void RegisterPlatformComponents();

}  // namespace platform
