// Opening and closing the mixer's output device, falling back to SDL's silent dummy driver.
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/log.h"

namespace eng::audio {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms: short enough for button sounds

bool tryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames) < 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

bool openDevice(DeviceFormat* opened) {
    if (!tryOpen()) {
        log(LogLevel::kWarning, "audio: no output device (%s); sounds play silently", SDL_GetError());
        // The hint beats the environment variable, and is reset at once so that a later open
        // tries the real device again.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const bool opened = tryOpen();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) {
            log(LogLevel::kError, "audio: not even the dummy driver opens (%s)", SDL_GetError());
            return false;
        }
    }
    // MP3 support is a plug-in of the mixer; WAV needs none. Without it MP3 files fail to load,
    // which every caller already handles as an unplayable file.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log(LogLevel::kWarning, "audio: no MP3 decoder (%s)", Mix_GetError());
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    opened->frequency = frequency;
    opened->format = format;
    opened->channels = channels;
    opened->bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    opened->driver = driver ? driver : "";
    return true;
}

void closeDevice() {
    // The mixer counts its opens; close until it is really shut.
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    while (Mix_QuerySpec(&frequency, &format, &channels) != 0) Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace eng::audio
