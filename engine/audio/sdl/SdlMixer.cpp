#include "engine/audio/sdl/SdlMixer.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/audio/synth/WavWriter.hpp"
#include "engine/core/HelperPriority.hpp"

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
    waiting.assign(static_cast<std::size_t>(channels), Waiting{});
    open = true;
}

SdlMixer::~SdlMixer() {
    for (auto& l : later) {
        if (l->worker.joinable()) l->worker.join();
        if (l->chunk) Mix_FreeChunk(l->chunk);
    }
    if (!open) return;
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {
/// The clip copied straight into a chunk when the device plays it as it is (same rate, 16-bit, mono
/// spread to both sides or the same channels); null otherwise. A minute of music takes a millisecond
/// this way, where encoding it and letting SDL convert it took tens of them.
Mix_Chunk* DirectChunk(const PcmBuffer& pcm) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels)) return nullptr;
    if (frequency != pcm.sampleRate || format != AUDIO_S16SYS || pcm.channels < 1) return nullptr;
    if (channels != pcm.channels && !(pcm.channels == 1 && channels == 2)) return nullptr;
    const std::size_t frames = pcm.GetFrames();
    const std::size_t bytes = frames * static_cast<std::size_t>(channels) * sizeof(std::int16_t);
    if (frames == 0 || bytes > 0x7fffffffu) return nullptr;
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    auto* samples = static_cast<std::int16_t*>(SDL_malloc(bytes));
    if (!chunk || !samples) {
        SDL_free(chunk);
        SDL_free(samples);
        return nullptr;
    }
    if (channels == pcm.channels) {
        std::copy(pcm.samples.begin(), pcm.samples.begin() + static_cast<std::ptrdiff_t>(frames * channels), samples);
    } else {
        for (std::size_t f = 0; f < frames; ++f) samples[2 * f] = samples[2 * f + 1] = pcm.samples[f];
    }
    // Laid out as SDL_mixer's own loaders leave it, so Mix_FreeChunk frees both.
    chunk->allocated = 1;
    chunk->abuf = reinterpret_cast<Uint8*>(samples);
    chunk->alen = static_cast<Uint32>(bytes);
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

/// The clip in the device's format. Touches no mixer state, so a worker thread may call it.
Mix_Chunk* MakeChunk(const PcmBuffer& pcm, std::string& error) {
    if (Mix_Chunk* direct = DirectChunk(pcm)) return direct;
    std::vector<std::uint8_t> wav;
    try {
        wav = WavWriter::Encode(pcm);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    // Mix_LoadWAV_RW converts to the device's rate and channels and copies the samples.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) error = Mix_GetError();
    return chunk;
}
} // namespace

void SdlMixer::AddClip(const std::string& name, const PcmBuffer& pcm) {
    if (!open) return;
    std::string why;
    Mix_Chunk* chunk = MakeChunk(pcm, why);
    if (!chunk) {
        error = name + ": " + why;
        return;
    }
    Install(name, chunk);
}

void SdlMixer::Install(const std::string& name, Mix_Chunk* chunk) {
    auto [it, added] = chunks.emplace(name, chunk);
    if (!added) {
        // A playing channel may still read the old samples: stop them before freeing.
        for (int c = 0; c < static_cast<int>(generations.size()); ++c)
            if (Mix_GetChunk(c) == it->second) Mix_HaltChannel(c);
        Mix_FreeChunk(it->second);
        it->second = chunk;
    }
    // Sounds that were asked for while the clip was being made start now, as they were left.
    for (int c = 0; c < static_cast<int>(waiting.size()); ++c) {
        Waiting& w = waiting[static_cast<std::size_t>(c)];
        if (w.clip != name) continue;
        const bool loop = w.loop;
        const float volume = w.volume;
        w = Waiting{};
        if (Mix_PlayChannel(c, chunk, loop ? -1 : 0) != c) continue;
        Mix_Volume(c, MixVolume(volume));
        if (pausedByGame[static_cast<std::size_t>(c)] || IsAllPaused()) Mix_Pause(c);
    }
}

void SdlMixer::AddClipLater(const std::string& name, ClipMaker make, const ClipError& onError) {
    if (!open) return;
    auto job = std::make_unique<Later>();
    job->name = name;
    job->onError = onError;
    job->make = std::move(make);
    later.push_back(std::move(job));
}

void SdlMixer::Make(Later& l, const ClipMaker& make) {
    try {
        l.chunk = MakeChunk(make(), l.error);
    } catch (const std::exception& e) {
        l.error = e.what();
    }
    if (!l.chunk && l.error.empty()) l.error = "the clip could not be made";
    l.done.store(true, std::memory_order_release);
}

void SdlMixer::Settle(Later& done) {
    if (done.worker.joinable()) done.worker.join();
    if (done.make) Make(done, std::exchange(done.make, nullptr));
    Mix_Chunk* chunk = done.chunk;
    done.chunk = nullptr;
    if (chunk) {
        Install(done.name, chunk);
        return;
    }
    error = done.name + ": " + done.error;
    // What waited for it stays silent: the channels go back to the pool.
    for (Waiting& w : waiting)
        if (w.clip == done.name) w = Waiting{};
    if (done.onError) done.onError(done.error);
}

void SdlMixer::Update(double) {
    if (updates < 2) ++updates;
    if (updates >= 2) {
        for (auto& l : later) {
            if (!l->make) continue;
#ifdef __EMSCRIPTEN__
            Make(*l, std::exchange(l->make, nullptr));
            break;
#else
            l->worker = std::thread([job = l.get(), make = std::exchange(l->make, nullptr)] {
                LowerToHelperPriority();
                Make(*job, make);
            });
#endif
        }
    }
    for (std::size_t i = 0; i < later.size();) {
        if (!later[i]->done.load(std::memory_order_acquire)) {
            ++i;
            continue;
        }
        std::unique_ptr<Later> finished = std::move(later[i]);
        later.erase(later.begin() + static_cast<std::ptrdiff_t>(i));
        Settle(*finished);
    }
}

void SdlMixer::FinishClips() {
    while (!later.empty()) {
        std::unique_ptr<Later> next = std::move(later.front());
        later.erase(later.begin());
        Settle(*next);
    }
}

bool SdlMixer::Coming(const std::string& clip) const {
    for (const auto& l : later)
        if (l->name == clip) return true;
    return false;
}

int SdlMixer::FreeChannel() const {
    for (int c = 0; c < static_cast<int>(waiting.size()); ++c)
        if (waiting[static_cast<std::size_t>(c)].clip.empty() && !Mix_Playing(c)) return c;
    return -1;
}

int SdlMixer::Start(const std::string& clip, float volume, bool loop) {
    if (!open) return -1;
    auto it = chunks.find(clip);
    if (it == chunks.end() && !Coming(clip)) return -1;
    // The channel is chosen here, never by SDL_mixer, so that one held for a clip still to come stays free.
    const int channel = FreeChannel();
    if (channel < 0) return -1;
    pausedByGame[static_cast<std::size_t>(channel)] = false;
    if (it == chunks.end()) {
        waiting[static_cast<std::size_t>(channel)] = Waiting{clip, volume, loop};
        return channel;
    }
    if (Mix_PlayChannel(channel, it->second, loop ? -1 : 0) != channel) return -1;
    Mix_Volume(channel, MixVolume(volume));
    if (IsAllPaused()) Mix_Pause(channel);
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
    if (c < 0) return;
    if (!waiting[static_cast<std::size_t>(c)].clip.empty()) {
        pausedByGame[static_cast<std::size_t>(c)] = true;  // it starts paused when its clip comes
        return;
    }
    if (!Mix_Playing(c)) return;
    pausedByGame[static_cast<std::size_t>(c)] = true;
    Mix_Pause(c);
}

void SdlMixer::Resume(Voice voice) {
    const int c = ChannelOf(voice);
    if (c < 0 || !pausedByGame[static_cast<std::size_t>(c)]) return;
    pausedByGame[static_cast<std::size_t>(c)] = false;
    if (!IsAllPaused()) Mix_Resume(c);
}

void SdlMixer::Stop(Voice voice) {
    const int c = ChannelOf(voice);
    if (c < 0) return;
    pausedByGame[static_cast<std::size_t>(c)] = false;
    waiting[static_cast<std::size_t>(c)] = Waiting{};
    Mix_HaltChannel(c);
}

bool SdlMixer::IsSounding(Voice voice) const {
    const int c = ChannelOf(voice);
    if (c < 0 || pausedByGame[static_cast<std::size_t>(c)]) return false;
    return !waiting[static_cast<std::size_t>(c)].clip.empty() || Mix_Playing(c);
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
