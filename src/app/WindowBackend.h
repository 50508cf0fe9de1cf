#pragma once
#include <memory>

#include "app/Options.h"
#include "platform/Backend.h"

// The real window, or nullptr with the reason logged when none can be opened.
std::unique_ptr<platform::Backend> CreateWindowBackend(const Options& options);
