#pragma once

// Component types of the application core.
void RegisterCoreComponents();
