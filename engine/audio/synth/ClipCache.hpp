#pragma once

#include "engine/audio/synth/PcmBuffer.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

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
    /// still play. Without `onError` the reasons are kept for the next call that has one. The
    /// recipes are rendered several at once. Safe to call from several threads.
    static const ClipCache& Shared(const std::filesystem::path& folder, bool withLoops, const ErrorSink& onError);

    /// Hands every clip to `mixer`: the one-shot clips at once, rendered here; the clips that loop (the
    /// music, a minute long) only when the mixer plays samples, through AddClipLater, so a mixer with a
    /// worker thread renders them there while the game starts. Returns how many clips it handed over
    /// or promised.
    static int Install(AudioMixer& mixer, const std::filesystem::path& folder, const ErrorSink& onError);
    /// Like Install, but the effects too are clips to come, made as the music is: for the window,
    /// where nothing plays a sound before the first frame is drawn, and where rendering them beside
    /// the GL driver's start made that frame later. A sound asked for before its clip is in waits for
    /// it (see the mixer). A mixer that plays no samples gets the effects at once, as from Install.
    static int InstallLater(AudioMixer& mixer, const std::filesystem::path& folder, const ErrorSink& onError);

    /// The looping clip `name` of `folder` (the one in GetClips() when a scan already made it), else
    /// rendered on first use and kept for the process beside GetClips(), never in it, so a worker making
    /// it changes nothing another thread may be reading. Throws SynthError when it cannot be made.
    /// Safe to call from several threads; the reference stays good.
    static const PcmBuffer& Loop(const std::filesystem::path& folder, const std::string& name);

    const PcmBuffer* Find(const std::string& name) const;
    /// Every recipe of the folder that loops, rendered or not.
    const std::vector<std::string>& GetLoopNames() const { return loopNames; }
    const std::map<std::string, PcmBuffer>& GetClips() const { return clips; }

private:
    static std::mutex& Mutex();
    static std::mutex& LoopMutex();  ///< Loop renders under this one, so no scan waits for the music
    static ClipCache& Entry(const std::filesystem::path& folder);
    /// The one-shot clip `name` of `folder`, scanning the folder first if need be; throws with the
    /// recipe's own reason when it could not be made.
    static const PcmBuffer& Effect(const std::filesystem::path& folder, const std::string& name);

    std::map<std::string, PcmBuffer> clips;
    std::vector<std::string> loopNames;
    std::map<std::string, PcmBuffer> loopClips;  ///< made by Loop, read and written under LoopMutex only
    std::vector<std::string> unreported;         ///< what a scan without a sink could not make
    std::map<std::string, std::string> failures; ///< recipe -> why a scan could not make it
    bool scanned = false;
    bool withLoops = false;
};

} // namespace engine
