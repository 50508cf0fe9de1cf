/*
 * Runs the UI's pointer input from a canvas's frame callback.
 */
#include "platform/ui/Canvas.h"

#include "platform/ui/UiInput.h"

namespace platform {

void Canvas::OnFrame() { UiInput::ProcessFrame(); }

}  // namespace platform
