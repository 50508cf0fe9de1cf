#pragma once

// Component types of the vendor-service wrappers.
void RegisterServiceComponents();
