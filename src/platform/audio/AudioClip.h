#pragma once
#include <memory>
#include <string>

namespace platform {

// A sound loaded from "sounds/click.wav" (WAV, OGG, FLAC or MP3 under the assets folder).
class AudioClip {
public:
    std::string name;
    float length = 0;            // seconds (0 when no backend decoded it)
    std::shared_ptr<void> data;  // the backend's decoded samples

    // Throws std::runtime_error naming the file. Safe off the main thread.
    static std::shared_ptr<AudioClip> LoadAsset(const std::string& ref);
    // Throws like LoadAsset when the file is missing, decoding nothing.
    static void CheckRef(const std::string& ref);
};

}  // namespace platform
