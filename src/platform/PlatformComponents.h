#pragma once

// The platform's own component types (camera, drawing, UI, audio, physics, animation).
void RegisterPlatformComponents();
