#include "engine/audio/sdl/SdlMixer.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/audio/synth/WavWriter.hpp"

namespace engine {

namespace {
constexpr int kChannelBits = 8;   // up to 256 channels
constexpr std::uint32_t kMaxGeneration = 0x7fffff;

int MixVolume(float volume) {
    if (!(volume > 0)) return 0;  // NaN too
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

SdlMixer::SdlMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    const int channels = Mix_AllocateChannels(kChannels);
    generations.assign(static_cast<std::size_t>(channels), 0);
    pausedByGame.assign(static_cast<std::size_t>(channels), false);
    open = true;
}

SdlMixer::~SdlMixer() {
    if (!open) return;
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixer::AddClip(const std::string& name, const PcmBuffer& pcm) {
    if (!open) return;
    std::vector<std::uint8_t> wav;
    try {
        wav = WavWriter::Encode(pcm);
    } catch (const std::exception& e) {
        error = name + ": " + e.what();
        return;
    }
    // Mix_LoadWAV_RW converts to the device's rate and channels and copies the samples.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
        error = name + ": " + Mix_GetError();
        return;
    }
    auto [it, added] = chunks.emplace(name, chunk);
    if (!added) {
        // A playing channel may still read the old samples: stop them before freeing.
        for (int c = 0; c < static_cast<int>(generations.size()); ++c)
            if (Mix_GetChunk(c) == it->second) Mix_HaltChannel(c);
        Mix_FreeChunk(it->second);
        it->second = chunk;
    }
}

int SdlMixer::Start(const std::string& clip, float volume, bool loop) {
    if (!open) return -1;
    auto it = chunks.find(clip);
    if (it == chunks.end()) return -1;
    const int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(generations.size())) return -1;
    Mix_Volume(channel, MixVolume(volume));
    pausedByGame[static_cast<std::size_t>(channel)] = false;
    if (AllPaused()) Mix_Pause(channel);
    return channel;
}

AudioMixer::Voice SdlMixer::Play(const std::string& clip, float volume, bool loop) {
    const int channel = Start(clip, volume, loop);
    if (channel < 0) return kNoVoice;
    std::uint32_t& g = generations[static_cast<std::size_t>(channel)];
    g = g >= kMaxGeneration ? 1 : g + 1;
    return static_cast<Voice>((g << kChannelBits) | static_cast<std::uint32_t>(channel));
}

void SdlMixer::PlayOneShot(const std::string& clip, Vec3, float volume) {
    const int channel = Start(clip, volume, false);
    // The channel now plays something no id names: ids kept for its earlier sound must not reach it.
    if (channel >= 0) ++generations[static_cast<std::size_t>(channel)];
}

int SdlMixer::ChannelOf(Voice voice) const {
    if (!open || voice < 0) return -1;
    const auto id = static_cast<std::uint32_t>(voice);
    const auto channel = static_cast<std::size_t>(id & ((1u << kChannelBits) - 1));
    if (channel >= generations.size() || generations[channel] != (id >> kChannelBits)) return -1;
    return static_cast<int>(channel);
}

void SdlMixer::Pause(Voice voice) {
    const int c = ChannelOf(voice);
    if (c < 0 || !Mix_Playing(c)) return;
    pausedByGame[static_cast<std::size_t>(c)] = true;
    Mix_Pause(c);
}

void SdlMixer::Resume(Voice voice) {
    const int c = ChannelOf(voice);
    if (c < 0 || !pausedByGame[static_cast<std::size_t>(c)]) return;
    pausedByGame[static_cast<std::size_t>(c)] = false;
    if (!AllPaused()) Mix_Resume(c);
}

void SdlMixer::Stop(Voice voice) {
    const int c = ChannelOf(voice);
    if (c < 0) return;
    pausedByGame[static_cast<std::size_t>(c)] = false;
    Mix_HaltChannel(c);
}

bool SdlMixer::IsSounding(Voice voice) const {
    const int c = ChannelOf(voice);
    return c >= 0 && Mix_Playing(c) && !pausedByGame[static_cast<std::size_t>(c)];
}

void SdlMixer::ApplyHold(bool held) {
    if (!open) return;
    if (held) {
        Mix_Pause(-1);
        return;
    }
    for (int c = 0; c < static_cast<int>(generations.size()); ++c)
        if (!pausedByGame[static_cast<std::size_t>(c)]) Mix_Resume(c);
}

} // namespace engine
