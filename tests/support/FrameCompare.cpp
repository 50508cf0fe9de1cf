/*
 * Judges whether two pictures look alike while forgiving small, scattered differences. Downscaled
 * averages a picture into blocks; CompareFrames then treats each pixel it is given as one block,
 * marks those that differ beyond the tolerance and finds the largest solid square of them. Matches
 * decides by that square's side, and DifferencePicture draws the same marks for a person to look
 * at.
 */
#include "support/FrameCompare.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace testing_support {

using platform::DecodedImage;

// Sizes round up, so edge blocks may be partial: width 10 with block 4 gives 3 columns, the last
// averaging only 2 pixels across. A block below 1 counts as 1.
DecodedImage Downscaled(const DecodedImage& image, int block) {
    block = std::max(1, block);
    DecodedImage out;
    out.width = (image.width + block - 1) / block;
    out.height = (image.height + block - 1) / block;
    out.rgba.assign(size_t(out.width) * out.height * 4, 0);
    std::vector<uint32_t> sums(size_t(out.width) * 4);
    for (int by = 0; by < out.height; ++by) {
        std::fill(sums.begin(), sums.end(), 0);
        const int y0 = by * block, y1 = std::min(image.height, y0 + block);
        for (int y = y0; y < y1; ++y) {
            const uint8_t* row = &image.rgba[size_t(y) * image.width * 4];
            for (int x = 0; x < image.width; ++x) {
                for (int c = 0; c < 4; ++c) {
                    sums[size_t(x / block) * 4 + c] += row[x * 4 + c];
                }
            }
        }
        for (int bx = 0; bx < out.width; ++bx) {
            const int w = std::min(image.width, (bx + 1) * block) - bx * block;
            const uint32_t n = uint32_t(w * (y1 - y0));
            for (int c = 0; c < 4; ++c) {
                // Adding n / 2 rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4 = 3, not
                // 2.
                out.rgba[(size_t(by) * out.width + bx) * 4 + c] =
                    uint8_t((sums[size_t(bx) * 4 + c] + n / 2) / n);
            }
        }
    }
    return out;
}

namespace {

// Both pictures must have the same size; the callers check it. A pixel is off if red, green or
// blue differs by more than the tolerance, so at 8 a difference of 8 still passes. Alpha is
// ignored.
std::vector<uint8_t> OffBlocks(const DecodedImage& a, const DecodedImage& b, int tolerance) {
    std::vector<uint8_t> off(size_t(a.width) * a.height);
    for (size_t i = 0; i < off.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            off[i] |= std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c])) > tolerance;
        }
    }
    return off;
}

}  // namespace

FrameDifference CompareFrames(const DecodedImage& a, const DecodedImage& b,
                              const FrameTolerance& t) {
    FrameDifference d;
    if (a.width != b.width || a.height != b.height) {
        d.error = std::to_string(a.width) + "x" + std::to_string(a.height) + " against " +
                  std::to_string(b.width) + "x" + std::to_string(b.height);
        return d;
    }
    const std::vector<uint8_t> off = OffBlocks(a, b, t.tolerance);
    // The side of the largest all-off square ending at each block.
    std::vector<int> side(off.size(), 0);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const size_t i = size_t(y) * a.width + x;
            if (!off[i]) {
                continue;
            }
            ++d.blocksOff;
            const int up = y > 0 ? side[i - a.width] : 0;
            const int left = x > 0 ? side[i - 1] : 0;
            const int diag = x > 0 && y > 0 ? side[i - a.width - 1] : 0;
            // A square can only grow if the ones ending above, to the left and diagonally all
            // reach far enough: neighbours 2, 2 and 1 give 2, while 2, 2 and 2 give 3.
            side[i] = 1 + std::min({up, left, diag});
            if (side[i] > d.worstPatch) {
                d.worstPatch = side[i];
                // Turns the bottom-right corner into the top-left one: a side of 3 ending at x = 7
                // starts at 5. Among equal squares the first found is kept.
                d.patchX = x - side[i] + 1;
                d.patchY = y - side[i] + 1;
            }
        }
    }
    return d;
}

// With a patch of 3, a 2 by 2 square passes and a 3 by 3 one fails. The total blocksOff has no
// say.
bool Matches(const FrameDifference& d, const FrameTolerance& t) {
    return d.error.empty() && d.worstPatch < t.patch;
}

DecodedImage DifferencePicture(const DecodedImage& a, const DecodedImage& b,
                               const FrameTolerance& t) {
    DecodedImage out;
    if (a.width != b.width || a.height != b.height) {
        return out;
    }
    const std::vector<uint8_t> off = OffBlocks(a, b, t.tolerance);
    out.width = a.width * 3;
    out.height = a.height;
    out.rgba.resize(size_t(out.width) * out.height * 4);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const size_t i = size_t(y) * a.width + x;
            uint8_t* row = &out.rgba[size_t(y) * out.width * 4];
            for (int c = 0; c < 4; ++c) {
                row[x * 4 + c] = a.rgba[i * 4 + c];
                row[(a.width + x) * 4 + c] = b.rgba[i * 4 + c];
                // The third panel is the first picture at a third of its brightness, with red at
                // full where a pixel is off.
                row[(2 * a.width + x) * 4 + c] =
                    c == 3 ? 255 : uint8_t(off[i] && c == 0 ? 255 : a.rgba[i * 4 + c] / 3);
            }
        }
    }
    return out;
}

}  // namespace testing_support
