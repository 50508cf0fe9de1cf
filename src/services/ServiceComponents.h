#pragma once

// Registers the service components (MaxManager) with the component registry, at boot.
void RegisterServiceComponents();
