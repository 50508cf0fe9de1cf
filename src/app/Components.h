#pragma once

// Registers every component type of the platform and the game, once per process.
void RegisterAllComponents();
