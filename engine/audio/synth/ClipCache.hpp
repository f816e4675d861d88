#pragma once

#include "engine/audio/synth/PcmBuffer.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace engine {

class AudioMixer;

/// Every sound and the music, rendered from the recipe folder once per process and kept in memory,
/// so that each new run (and each test) hands its mixer the clips without rendering them again.
class ClipCache {
public:
    using ErrorSink = std::function<void(const std::string& message)>;

    /// The clips of `folder` at the synthesiser's defaults, rendered on first use. Recipes that
    /// loop are rendered only when `withLoops` (the first call that asks for them renders them).
    /// A recipe that cannot be rendered is reported to `onError` once and left out; the others
    /// still play. Safe to call from several threads.
    static const ClipCache& Shared(const std::filesystem::path& folder, bool withLoops, const ErrorSink& onError);

    /// Hands every clip to `mixer` (only the one-shot clips when the mixer plays no samples).
    /// Returns how many clips it handed over.
    static int Install(AudioMixer& mixer, const std::filesystem::path& folder, const ErrorSink& onError);

    const PcmBuffer* Find(const std::string& name) const;
    const std::map<std::string, PcmBuffer>& Clips() const { return clips; }

private:
    std::map<std::string, PcmBuffer> clips;
    bool withLoops = false;
};

} // namespace engine
