#pragma once
#include <memory>

#include "app/Options.h"
#include "platform/Backend.h"

// The real window. Throws with the reason (and a hint at --headless) when none can be opened.
std::unique_ptr<platform::Backend> CreateWindowBackend(const Options& options);
