/*
 * Runs the maker and adds its clip before returning; a std::exception from either step becomes an
 * onError message.
 */
#include "engine/audio/core/AudioMixer.hpp"

#include <exception>

#include "engine/audio/synth/PcmBuffer.hpp"

namespace engine {

void AudioMixer::AddClipLater(const std::string& name, ClipMaker make, const ClipError& onError) {
    try {
        AddClip(name, make());
    } catch (const std::exception& e) {
        if (onError) onError(e.what());
    }
}

} // namespace engine
