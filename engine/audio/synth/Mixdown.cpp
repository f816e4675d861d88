/*
 * Sums placed clips into 16-bit PCM. Placements are first cut into segments that lie inside the
 * output and are sorted by start; Render then walks the timeline in chunks, adding the sounding
 * segments to the channel planes and the echo send. The echo and the closing fade are applied to
 * each chunk before it is handed on. When normalising, the whole walk runs twice, once to find the
 * peak and once to write the samples.
 */
#include "engine/audio/synth/Mixdown.hpp"

#include "engine/audio/synth/Float4.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// The planes live on the stack at this size, so memory use does not grow with the length of the
// render.
constexpr std::size_t chunkFrames = 1024;

/// out[c][i] += gains[c] * in[i] for the first `planes` of out, reading `in` once.
template <int planes>
void AddScaledTo(float* const (&out)[3], const float* in, std::size_t count, const float (&gains)[3]) {
    // Four frames at a time, then the remaining zero to three singly. Entries of `out` from
    // `planes` on are not touched and may be null.
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const Float4 value = LoadFloat4(in + i);
        for (int c = 0; c < planes; ++c) StoreFloat4(out[c] + i, LoadFloat4(out[c] + i) + gains[c] * value);
    }
    for (; i < count; ++i) {
        for (int c = 0; c < planes; ++c) out[c][i] += gains[c] * in[i];
    }
}

/// Clamping before the conversion keeps it defined for any value (a NaN becomes full scale);
/// the offset makes the truncation round to nearest without a branch.
inline std::int16_t ToSample(float value) {
    // The sum is always positive, so truncation rounds one way only: 0.25 becomes 8191.75 +
    // 32768.5 = 40960.25, cut to 40960, giving 8192. The results run from -32767 to 32767.
    const float scaled = std::max(-1.0f, std::min(1.0f, value)) * 32767.0f + 32768.5f;
    return static_cast<std::int16_t>(static_cast<int>(scaled) - 32768);
}

/// The working chunk: one plane per channel and the echo send.
struct Chunk {
    std::array<float, chunkFrames> left{};
    std::array<float, chunkFrames> right{};
    std::array<float, chunkFrames> send{};
};

} // namespace

std::size_t Mixdown::AddClip(std::vector<float> samples) {
    clips.push_back(std::move(samples));
    return clips.size() - 1;
}

// A pan of 0.5 halves the left gain and leaves the right alone. The send follows the gain but not
// the pan. `clip` must be a number that AddClip returned; it is not checked here.
void Mixdown::Place(std::size_t clip, std::size_t frame, float gain, float pan, float send) {
    placements.push_back({clip, frame, gain, gain * (pan > 0.0f ? 1.0f - pan : 1.0f),
                          gain * (pan < 0.0f ? 1.0f + pan : 1.0f), gain * send});
}

std::vector<Mixdown::Segment> Mixdown::Segments(const Settings& settings) const {
    std::vector<Segment> segments;
    const std::size_t frames = settings.frames;
    // Also keeps the modulo below from dividing by zero.
    if (frames == 0) return segments;
    for (const Placement& placement : placements) {
        const std::vector<float>& clip = clips[placement.clip];
        std::size_t offset = 0;
        std::size_t at = placement.frame;
        if (settings.loop) at %= frames;
        // In a loop of 1000 frames, a clip of 300 placed at 900 becomes 100 frames at 900 and 200
        // at 0; a clip longer than the loop goes round as often as it needs. Without a loop, one
        // segment is made and whatever passes the end is cut off.
        while (offset < clip.size() && at < frames) {
            const std::size_t length = std::min(clip.size() - offset, frames - at);
            segments.push_back({at, length, clip.data() + offset, placement.gain, placement.left,
                                placement.right, placement.send});
            offset += length;
            if (!settings.loop) break;
            at = 0;
        }
    }
    // Render takes up segments with an index that only moves forward, which needs them ordered by
    // start.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const Segment& a, const Segment& b) { return a.start < b.start; });
    return segments;
}

PcmBuffer Mixdown::Render(const Settings& settings) const {
    PcmBuffer pcm;
    pcm.sampleRate = settings.sampleRate;
    pcm.channels = settings.channels;
    pcm.loops = settings.loop;
    const std::size_t frames = settings.frames;
    const bool stereo = settings.channels == 2;
    const std::vector<Segment> segments = Segments(settings);
    // With nothing sent, the echo would add only silence, so it is left out altogether.
    const bool echoed = settings.echo.has_value() &&
                        std::any_of(segments.begin(), segments.end(), [](const Segment& s) { return s.send != 0.0f; });
    const std::size_t fadeFrames = settings.loop ? 0 :
        std::min(frames, static_cast<std::size_t>(std::llround(settings.fadeSeconds * settings.sampleRate)));

    // Walks [from, to) a chunk at a time; `sink` sees each finished chunk. With `mainOut` false
    // only the sends are summed (to prime the echo).
    auto run = [&](std::size_t from, std::size_t to, Echo* echo, bool mainOut, auto&& sink) {
        Chunk chunk;
        std::vector<std::size_t> active;
        std::size_t next = 0;
        // When the walk starts partway, as in priming, segments that began earlier but still sound
        // must be taken up; those already over are passed by.
        while (next < segments.size() && segments[next].start < from) {
            if (segments[next].start + segments[next].length > from) active.push_back(next);
            ++next;
        }
        for (std::size_t begin = from; begin < to; begin += chunkFrames) {
            const std::size_t end = std::min(to, begin + chunkFrames);
            const std::size_t count = end - begin;
            while (next < segments.size() && segments[next].start < end) active.push_back(next++);
            std::fill_n(chunk.left.begin(), count, 0.0f);
            std::fill_n(chunk.right.begin(), count, 0.0f);
            std::fill_n(chunk.send.begin(), count, 0.0f);
            for (std::size_t index : active) {
                const Segment& segment = segments[index];
                // Clips the segment to this chunk: `first` and `last` are output frames, so the
                // segment's start is subtracted to read the samples and the chunk's to write them.
                const std::size_t first = std::max(begin, segment.start);
                const std::size_t last = std::min(end, segment.start + segment.length);
                if (first >= last) continue;
                const float* in = segment.samples + (first - segment.start);
                const std::size_t n = last - first;
                const std::size_t into = first - begin;
                const bool sends = echo != nullptr && segment.send != 0.0f;
                // Planes in the order the gains list them; mono ignores pan.
                float* const toSend[3] = {chunk.send.data() + into, nullptr, nullptr};
                float* const toAll[3] = {chunk.left.data() + into, chunk.right.data() + into, chunk.send.data() + into};
                float* const toMono[3] = {chunk.left.data() + into, chunk.send.data() + into, nullptr};
                const float sendGain[3] = {segment.send, 0.0f, 0.0f};
                const float stereoGains[3] = {segment.left, segment.right, segment.send};
                const float monoGains[3] = {segment.gain, segment.send, 0.0f};
                if (!mainOut) {
                    if (sends) AddScaledTo<1>(toSend, in, n, sendGain);
                } else if (stereo) {
                    sends ? AddScaledTo<3>(toAll, in, n, stereoGains) : AddScaledTo<2>(toAll, in, n, stereoGains);
                } else {
                    sends ? AddScaledTo<2>(toMono, in, n, monoGains) : AddScaledTo<1>(toMono, in, n, monoGains);
                }
            }
            // Drops segments that end within this chunk, so later chunks look only at those still
            // sounding.
            std::erase_if(active, [&](std::size_t index) {
                return segments[index].start + segments[index].length <= end;
            });
            // Runs even when the chunk's send is silent, since earlier repeats are still coming
            // out and the delay has to keep moving.
            if (echo != nullptr) {
                echo->Process(chunk.send.data(), mainOut ? chunk.left.data() : nullptr,
                              mainOut && stereo ? chunk.right.data() : nullptr, count);
            }
            if (!mainOut) continue;
            // Comes after the echo, so the repeats fade as well. A fade of 4 frames gives 0.75,
            // 0.5, 0.25 and 0, ending on exact silence. With no fade the start is at `frames`, the
            // body never runs and nothing is divided by zero.
            for (std::size_t frame = std::max(begin, frames - fadeFrames); frame < end; ++frame) {
                const float level = static_cast<float>(frames - 1 - frame) / static_cast<float>(fadeFrames);
                chunk.left[frame - begin] *= level;
                chunk.right[frame - begin] *= level;
            }
            sink(begin, count, chunk);
        }
    };

    // One pass of the whole timeline; a looping echo is first primed with the loop's end, as a
    // listener hears it the second time round. Twice the -60 dB tail leaves older repeats far
    // below the last bit of a 16-bit sample.
    auto pass = [&](auto&& sink) {
        // A new echo for each pass, so that both passes produce the same samples and the measured
        // peak fits what is written.
        std::optional<Echo> echo;
        if (echoed) echo.emplace(*settings.echo, settings.sampleRate);
        if (echo && settings.loop) {
            const auto prime = static_cast<std::size_t>(
                std::ceil(2.0 * Echo::TailSeconds(*settings.echo) * settings.sampleRate));
            // Primes with at most one trip round the loop, ending at its last frame so that frame
            // 0 follows on directly.
            run(frames - std::min(frames, prime), frames, &*echo, false, [](std::size_t, std::size_t, const Chunk&) {});
        }
        run(0, frames, echo ? &*echo : nullptr, true, sink);
    };

    double scale = settings.gain;
    if (settings.normalizeDb) {
        float peak = 0.0f;
        pass([&](std::size_t, std::size_t count, const Chunk& chunk) {
            for (std::size_t i = 0; i < count; ++i) {
                peak = std::max(peak, std::max(std::fabs(chunk.left[i]), stereo ? std::fabs(chunk.right[i]) : 0.0f));
            }
        });
        // A target of -6 dB is about 0.501, so a peak of 2 gives a scale of about 0.25. This
        // replaces settings.gain; a silent mix has no peak to divide by and keeps it.
        if (peak > 0.0f) scale = std::pow(10.0, *settings.normalizeDb / 20.0) / peak;
    }
    const auto gain = static_cast<float>(scale);
    pcm.samples.resize(frames * static_cast<std::size_t>(settings.channels));
    std::int16_t* out = pcm.samples.data();
    pass([&](std::size_t begin, std::size_t count, const Chunk& chunk) {
        if (stereo) {
            // Stereo samples are interleaved, so frame `begin` starts at index 2 * begin.
            std::int16_t* to = out + 2 * begin;
            for (std::size_t i = 0; i < count; ++i) {
                to[2 * i] = ToSample(chunk.left[i] * gain);
                to[2 * i + 1] = ToSample(chunk.right[i] * gain);
            }
        } else {
            std::int16_t* to = out + begin;
            for (std::size_t i = 0; i < count; ++i) to[i] = ToSample(chunk.left[i] * gain);
        }
    });
    return pcm;
}

} // namespace engine
