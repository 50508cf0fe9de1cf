#pragma once
#include <memory>

#include "platform/render/Shapes.h"
#include "platform/render/Texture2D.h"

namespace platform {

// A new texture of the shape, with its pixels kept (for painting on).
std::shared_ptr<Texture2D> MakeShapeTexture(const ShapeParams& shape);
// One texture per set of shape parameters, shared while anything holds it; its pixels may be
// dropped once the renderer has it. Drawn at `pixelsPerUnit`, it is rasterised at the output's
// size when that is smaller than the authored one (its art size stays the authored size).
// Safe off the main thread.
std::shared_ptr<Texture2D> SharedShapeTexture(const ShapeParams& shape, float pixelsPerUnit = 100);

// Output pixels per world unit of the renderer showing the art, or 0 (the default) to keep
// shapes at their authored size. Set by a renderer that draws scaled textures the same as
// full-size ones; shapes made later follow it.
void SetShapeOutputScale(float outputPixelsPerUnit);
// Texels per authored pixel for art drawn at `pixelsPerUnit` by that renderer: never above 1
// (1 without such a renderer).
float OutputScaleFor(float pixelsPerUnit);
// The authored shape resized by `scale`: every length, rounded to whole pixels for the size.
ShapeParams ScaledShape(const ShapeParams& shape, float scale);

}  // namespace platform
