/*
 * Shapes a block of samples with an attack, decay, sustain and release worked out in whole frames.
 * The constructor fixes the stage lengths and the level at which the release begins; Apply then
 * walks the stages, keeping its place in `frame` between calls. Blocks must therefore be passed in
 * order, and each note needs its own Envelope.
 */
#include "engine/audio/synth/Envelope.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// Recipes bound every time to minutes, so this never overflows; negative times count as zero.
long long ToFrames(double seconds, int sampleRate) {
    return std::llround(std::max(0.0, seconds) * sampleRate);
}

// Goes from 1 at x = 0 to 0 at x = 1, steeply at first: halfway through, only 0.125 is left.
inline double Fall(double x) {
    double rest = 1.0 - x;
    return rest * rest * rest;
}

} // namespace

// HeldLevel reads attackFrames, decayFrames and sustain, so these must be declared before
// gateLevel. A stage of zero frames gets a step of 0, which is never used because Apply skips that
// stage.
Envelope::Envelope(const Shape& shape, double gate, int sampleRate)
    : attackFrames(ToFrames(shape.attack, sampleRate)),
      decayFrames(ToFrames(shape.decay, sampleRate)),
      gateFrames(ToFrames(gate, sampleRate)),
      releaseFrames(ToFrames(shape.release, sampleRate)),
      sustain(shape.sustain),
      gateLevel(HeldLevel(gateFrames)),
      attackStep(attackFrames > 0 ? 1.0 / static_cast<double>(attackFrames) : 0.0),
      decayStep(decayFrames > 0 ? 1.0 / static_cast<double>(decayFrames) : 0.0),
      releaseStep(releaseFrames > 0 ? 1.0 / static_cast<double>(releaseFrames) : 0.0) {}

// The level `at` frames into a note that is still held. A note released halfway through its attack
// gives 0.5, and the release falls from there instead of jumping to the sustain level first.
// Zero-length stages fail their test, so neither division meets zero.
double Envelope::HeldLevel(long long at) const {
    if (at < attackFrames) return static_cast<double>(at) / static_cast<double>(attackFrames);
    at -= attackFrames;
    if (at < decayFrames) {
        return sustain + (1.0 - sustain) * Fall(static_cast<double>(at) / static_cast<double>(decayFrames));
    }
    return sustain;
}

void Envelope::Apply(float* samples, int count) {
    // Each stage runs as its own loop of a few float multiplies. Positions within a stage are
    // recomputed from the frame count (exact in float for any stage a recipe allows) rather
    // than summed, so long fades do not drift.
    int i = 0;
    // Each turn handles the part of one stage that fits in the block, cut short by the gate if the
    // note ends first. The stage tests run in time order, so a later branch may assume that the
    // earlier stages are over.
    while (i < count) {
        const long long left = count - i;
        if (frame < gateFrames && frame < attackFrames) {
            const long long run = std::min({left, gateFrames - frame, attackFrames - frame});
            const auto step = static_cast<float>(attackStep);
            const auto from = static_cast<float>(frame);
            for (long long n = 0; n < run; ++n) samples[i + n] *= (from + static_cast<float>(n)) * step;
            frame += run;
            i += static_cast<int>(run);
        } else if (frame < gateFrames && frame < attackFrames + decayFrames) {
            const long long into = frame - attackFrames;
            const long long run = std::min({left, gateFrames - frame, decayFrames - into});
            const auto step = static_cast<float>(decayStep);
            const auto floor = static_cast<float>(sustain);
            const float span = 1.0f - floor;
            const auto from = static_cast<float>(into);
            for (long long n = 0; n < run; ++n) {
                const float rest = 1.0f - (from + static_cast<float>(n)) * step;
                // The same curve as HeldLevel, in float. With a sustain of 0.4, the middle of the
                // decay gives 0.4 + 0.6 * 0.125 = 0.475.
                samples[i + n] *= floor + span * rest * rest * rest;
            }
            frame += run;
            i += static_cast<int>(run);
        } else if (frame < gateFrames) {
            const long long run = std::min(left, gateFrames - frame);
            const auto level = static_cast<float>(sustain);
            for (long long n = 0; n < run; ++n) samples[i + n] *= level;
            frame += run;
            i += static_cast<int>(run);
        } else if (frame < gateFrames + releaseFrames) {
            const long long into = frame - gateFrames;
            const long long run = std::min(left, releaseFrames - into);
            const auto step = static_cast<float>(releaseStep);
            const auto level = static_cast<float>(gateLevel);
            const auto from = static_cast<float>(into);
            for (long long n = 0; n < run; ++n) {
                const float rest = 1.0f - (from + static_cast<float>(n)) * step;
                samples[i + n] *= level * rest * rest * rest;
            }
            frame += run;
            i += static_cast<int>(run);
        } else {
            // The note is over, so the rest of the block is cleared whatever it held.
            std::fill(samples + i, samples + count, 0.0f);
            frame += left;
            i = count;
        }
    }
}

double Envelope::Length(const Shape& shape, double gate) {
    // With no sustain, a note held past its decay is already silent, so neither the gate nor the
    // release adds to it: attack 0.005 and decay 0.1 end at 0.105 s even when the gate is 1 s.
    if (shape.sustain <= 0.0 && gate >= shape.attack + shape.decay) return shape.attack + shape.decay;
    return std::max(0.0, gate) + shape.release;
}

} // namespace engine
