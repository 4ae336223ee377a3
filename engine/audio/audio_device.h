// Opening and closing the mixer's output device, falling back to SDL's silent dummy driver.
#pragma once

#include <cstdint>
#include <string>

namespace eng::audio {

/// What the open device mixes to.
struct DeviceFormat {
    int frequency = 0;      // frames per second
    uint16_t format = 0;    // an SDL audio format
    int channels = 0;       // 1 mono, 2 stereo
    int bytesPerFrame = 0;  // bytes of one frame of all channels
    std::string driver;     // SDL's audio driver in use ("pulseaudio", "disk", "dummy", ...)
};

/// Starts SDL's audio and opens the mixer on the default device. When no device can be opened
/// (a server without sound, CI) it opens SDL's dummy driver instead, so every call still works
/// silently. False only when not even the dummy driver opens.
bool openDevice(DeviceFormat* opened);
/// Closes the mixer and SDL's audio.
void closeDevice();

}  // namespace eng::audio
