// The GL renderer draws every shape that the software renderer draws: the game's screens walked
// on both at an output size, compared frame by frame. The suite runs one walk per size under
// Xvfb (render_parity.*); the browser suite compares the page's canvas with the software frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/render/ImageDecoder.h"
#include "platform/sdl/SdlBackends.h"
#include "support/FrameCompare.h"
#include "support/FrameWalk.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::DecodedImage;
using testing_support::CompareFrames;
using testing_support::FrameTolerance;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

bool ParseSize(const std::string& text, int& w, int& h) {
    return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

// About 180 blocks across whatever the size: the same grain at every size.
int BlockFor(int width) {
    return std::max(2, (width + 90) / 180);
}

using Frames = std::map<std::string, DecodedImage>;

Frames Walk(testing_support::FrameWalkOptions o) {
    const auto start = std::chrono::steady_clock::now();
    Frames frames;
    o.dataDir = testing_support::MakeTempDir("quibble-frames-");
    const std::string stopped = testing_support::WalkFrames(
        o, [&](const std::string& name, DecodedImage frame) { frames[name] = std::move(frame); });
    std::error_code ec;
    fs::remove_all(o.dataDir, ec);
    EXPECT_EQ(stopped, "") << (o.gl ? "GL" : "software") << " walk";
    std::printf("%s walk at %dx%d: %zu frames in %.1f s\n", o.gl ? "GL" : "software", o.width,
                o.height, frames.size(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return frames;
}

// Every frame of `got` against the same one of `want`; the pictures of those that differ go
// to QUIBBLE_PARITY_KEEP, when set.
void ExpectSameFrames(const Frames& want, const Frames& got, const std::string& what,
                      const FrameTolerance& t = {}) {
    const std::string keep = Env("QUIBBLE_PARITY_KEEP");
    std::string closest;
    int closestPatch = -1;
    for (const auto& [name, frame] : want) {
        const auto it = got.find(name);
        if (it == got.end()) {
            ADD_FAILURE() << what << ": no frame " << name;
            continue;
        }
        const auto d = CompareFrames(frame, it->second, t);
        if (d.worstPatch > closestPatch) {
            closestPatch = d.worstPatch;
            closest = name;
        }
        EXPECT_TRUE(testing_support::Matches(d, t))
            << what << ": " << name << " differs: " << d.error << d.worstPatch
            << " blocks square at block (" << d.patchX << ", " << d.patchY << "), " << d.blocksOff
            << " blocks off in all";
        if (!keep.empty() && !testing_support::Matches(d, t)) {
            fs::create_directories(keep);
            platform::ImageDecoder::Get()->SavePng(
                keep + "/" + name + ".png", testing_support::DifferencePicture(frame, it->second));
        }
    }
    for (const auto& [name, frame] : got) {
        EXPECT_TRUE(want.count(name)) << what << ": " << name << " is no frame of the walk";
    }
    std::printf("%s: %zu frames; the largest patch of off blocks, %d on a side, in %s\n",
                what.c_str(), want.size(), closestPatch, closest.c_str());
}

// QUIBBLE_PARITY_SIZE=WxH, under a display.
TEST(RenderParity, GlDrawsWhatSoftwareDraws) {
    int w = 0, h = 0;
    if (!ParseSize(Env("QUIBBLE_PARITY_SIZE"), w, h) || Env("DISPLAY").empty()) {
        GTEST_SKIP() << "render_parity.* runs this with QUIBBLE_PARITY_SIZE under Xvfb";
    }
    testing_support::FrameWalkOptions o;
    o.width = w;
    o.height = h;
    o.block = BlockFor(w);
    const Frames software = Walk(o);
    o.gl = true;
    const Frames gl = Walk(o);
    ASSERT_GT(software.size(), 60u) << "every level and popup";
    ExpectSameFrames(software, gl, "GL at " + Env("QUIBBLE_PARITY_SIZE"));
}

// The frames of another renderer, QUIBBLE_PARITY_FRAMES/NAME.png all of one size (the browser
// suite's canvas), against the software renderer's at that size.
TEST(RenderParity, FramesInAFolderMatchSoftware) {
    const std::string dir = Env("QUIBBLE_PARITY_FRAMES");
    if (dir.empty()) {
        GTEST_SKIP() << "the browser suite runs this with QUIBBLE_PARITY_FRAMES";
    }
    platform::sdl::InstallSdlBackends(false);
    auto decoder = platform::ImageDecoder::Get();
    Frames theirs;
    testing_support::FrameWalkOptions o;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        DecodedImage full = decoder->Decode(entry.path().string());
        o.width = full.width;
        o.height = full.height;
        o.only.insert(entry.path().stem().string());
        theirs[entry.path().stem().string()] = std::move(full);
    }
    ASSERT_FALSE(theirs.empty()) << "no frames in " << dir;
    o.block = BlockFor(o.width);
    for (auto& [name, frame] : theirs) {
        ASSERT_EQ(frame.width, o.width) << name << ": the frames are of one size";
        frame = testing_support::Downscaled(frame, o.block);
    }
    // The page's faces are cut from the desktop's and hinted by a FreeType of its own: its
    // glyphs differ by a little more than one renderer's filtering.
    FrameTolerance t;
    t.patch = 5;
    ExpectSameFrames(Walk(o), theirs, dir, t);
}

// The comparison itself, on made-up frames: a renderer's own filtering passes, a missing shape
// fails.
DecodedImage Filled(int w, int h, uint8_t v) {
    DecodedImage img{w, h, std::vector<uint8_t>(size_t(w) * h * 4, v)};
    for (size_t i = 3; i < img.rgba.size(); i += 4) {
        img.rgba[i] = 255;
    }
    return img;
}

void Paint(DecodedImage& img, int x0, int y0, int x1, int y1, uint8_t v) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            for (int c = 0; c < 3; ++c) {
                img.rgba[(size_t(y) * img.width + x) * 4 + c] = v;
            }
        }
    }
}

TEST(RenderParity, ComparisonPassesFilteringAndFailsAMissingShape) {
    const DecodedImage base = [] {
        DecodedImage img = Filled(240, 400, 30);
        Paint(img, 40, 40, 200, 120, 250);  // a panel
        return img;
    }();
    const auto compare = [&](const DecodedImage& other) {
        return CompareFrames(testing_support::Downscaled(base, 4),
                             testing_support::Downscaled(other, 4));
    };
    // The same panel a pixel over with a half-lit edge: one renderer's filtering.
    DecodedImage shifted = Filled(240, 400, 30);
    Paint(shifted, 41, 41, 201, 121, 250);
    Paint(shifted, 40, 40, 41, 121, 140);
    EXPECT_TRUE(testing_support::Matches(compare(shifted)));
    EXPECT_TRUE(testing_support::Matches(compare(base)));

    const struct {
        const char* what;
        int x0, y0, x1, y1;
    } missing[] = {
        {"the panel", 40, 40, 200, 120},
        {"a badge of 20x20 pixels on it", 60, 60, 80, 80},
    };
    for (const auto& m : missing) {
        DecodedImage hole = base;
        Paint(hole, m.x0, m.y0, m.x1, m.y1, m.x1 - m.x0 > 100 ? 30 : 120);
        EXPECT_FALSE(testing_support::Matches(compare(hole))) << m.what;
    }
    EXPECT_FALSE(testing_support::Matches(CompareFrames(base, Filled(240, 300, 30))));
}

}  // namespace
