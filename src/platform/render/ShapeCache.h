#pragma once
#include <memory>

#include "platform/render/Shapes.h"
#include "platform/render/Texture2D.h"

namespace platform {

// A new texture of the shape, with its pixels kept (for painting on).
std::shared_ptr<Texture2D> MakeShapeTexture(const ShapeParams& shape);
// One texture per set of shape parameters, shared while anything holds it; its pixels may be
// dropped once the renderer has it. Safe off the main thread.
std::shared_ptr<Texture2D> SharedShapeTexture(const ShapeParams& shape);

}  // namespace platform
