#pragma once
#include <string>

#include "platform/render/ImageDecoder.h"

namespace testing_support {

// Two renderers' pictures of the same frame, compared where it matters. Both are first averaged
// over blocks of a few pixels (Downscaled), so that each renderer's own filtering of an edge
// (nearest against linear, half a pixel of placement) fades; a block is off where a channel of
// the averages differs by more than the tolerance. A missing or misplaced shape leaves a patch
// of off blocks; filtering leaves thin lines of them at most.
struct FrameTolerance {
    int tolerance = 48;
    // A square of off blocks this many on a side fails.
    int patch = 4;
};

struct FrameDifference {
    int blocksOff = 0;
    // The largest square of off blocks, in blocks along its side, and its top-left block.
    int worstPatch = 0;
    int patchX = 0, patchY = 0;
    std::string error;  // frames of different sizes
};

// Each `block` x `block` pixels' mean per channel: a frame `block` times smaller (the last
// partial row and column of blocks average what they have).
platform::DecodedImage Downscaled(const platform::DecodedImage& image, int block);
// Of two frames of block averages.
FrameDifference CompareFrames(const platform::DecodedImage& a, const platform::DecodedImage& b,
                              const FrameTolerance& t = {});
bool Matches(const FrameDifference& d, const FrameTolerance& t = {});
// Both frames side by side and, right of them, the off blocks in red over a faded first frame.
platform::DecodedImage DifferencePicture(const platform::DecodedImage& a,
                                         const platform::DecodedImage& b,
                                         const FrameTolerance& t = {});

}  // namespace testing_support
