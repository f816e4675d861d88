/*
 * Runs a send signal through two delay lines that feed each other and adds what comes out to the
 * output. The input enters the left line through a one-pole low pass, the left line's output goes
 * into the right, and the right's returns to the left. Both lines share one cursor, which together
 * with the filter state carries over between calls, so a signal may be fed in pieces of any size.
 */
#include "engine/audio/synth/Echo.hpp"


#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// The lines hold one repeat's worth of frames: 0.25 s at 44100 Hz is 11025. At least one frame is
// needed, as an empty line would leave Process looping without progress. rightLine takes its size
// from leftLine, so the members' declaration order matters.
Echo::Echo(const Settings& settings, int sampleRate)
    : settings(settings),
      leftLine(static_cast<std::size_t>(std::max(1LL, std::llround(settings.time * sampleRate))), 0.0f),
      rightLine(leftLine.size(), 0.0f),
      dampCoefficient(1.0 - std::exp(-2.0 * std::numbers::pi *
                                     std::min(settings.damp, 0.45 * sampleRate) / sampleRate)) {}

namespace {

enum class Heard { Not, Mono, Stereo };

/// One stretch that does not cross the end of the delay lines. Only the damping's one
/// multiply-add waits on the sample before; the rest overlaps.
template <Heard heard>
float RunEcho(const float* in, float* lineLeft, float* lineRight, float* left, float* right, std::size_t count,
              float state, float keep, float damp, float feedback, float wet) {
    for (std::size_t i = 0; i < count; ++i) {
        // Both slots are read before they are overwritten: they hold what was written one full
        // line length ago. Damping aside, an impulse of 1 with feedback 0.35 leaves the left line
        // at 1, then the right at 0.35, then the left at 0.1225.
        const float fromLeft = lineLeft[i];
        const float fromRight = lineRight[i];
        state = keep * state + damp * (in[i] + feedback * fromRight);
        lineLeft[i] = state;
        lineRight[i] = feedback * fromLeft;
        if constexpr (heard == Heard::Mono) left[i] += wet * (fromLeft + fromRight);
        if constexpr (heard == Heard::Stereo) {
            left[i] += wet * fromLeft;
            right[i] += wet * fromRight;
        }
    }
    return state;
}

} // namespace

void Echo::Process(const float* send, float* left, float* right, std::size_t count) {
    const std::size_t length = leftLine.size();
    const auto damp = static_cast<float>(dampCoefficient);
    const auto feedback = static_cast<float>(settings.feedback);
    const auto wet = static_cast<float>(settings.mix);
    for (std::size_t done = 0; done < count;) {
        // Ends the stretch at the end of the lines, so RunEcho needs no wrap check per sample.
        const std::size_t run = std::min(count - done, length - cursor);
        float* lineLeft = leftLine.data() + cursor;
        float* lineRight = rightLine.data() + cursor;
        float* outLeft = left != nullptr ? left + done : nullptr;
        float* outRight = right != nullptr ? right + done : nullptr;
        if (left == nullptr) {
            dampState = RunEcho<Heard::Not>(send + done, lineLeft, lineRight, outLeft, outRight, run, dampState,
                                            1.0f - damp, damp, feedback, wet);
        } else if (right == nullptr) {
            dampState = RunEcho<Heard::Mono>(send + done, lineLeft, lineRight, outLeft, outRight, run, dampState,
                                             1.0f - damp, damp, feedback, wet);
        } else {
            dampState = RunEcho<Heard::Stereo>(send + done, lineLeft, lineRight, outLeft, outRight, run, dampState,
                                               1.0f - damp, damp, feedback, wet);
        }
        done += run;
        cursor += run;
        if (cursor == length) cursor = 0;
    }
}

double Echo::TailSeconds(const Settings& settings) {
    if (settings.feedback <= 0.0 || settings.mix <= 0.0) return settings.time;
    // Counts the repeats after the first until the level reaches 0.001, which is -60 dB. With the
    // default settings that is about 5.4, so the tail is 0.25 * 6.4, or 1.6 s. A mix below 0.001
    // would give a negative count, hence the floor at zero.
    double repeats = std::log(0.001 / std::min(1.0, settings.mix)) / std::log(settings.feedback);
    return std::min(4.0, settings.time * (1.0 + std::max(0.0, repeats)));
}

} // namespace engine
