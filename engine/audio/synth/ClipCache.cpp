#include "engine/audio/synth/ClipCache.hpp"

#include "engine/audio/core/AudioMixer.hpp"
#include "engine/audio/synth/Synth.hpp"
#include "engine/audio/synth/SynthRecipes.hpp"

#include <exception>
#include <memory>
#include <mutex>

namespace engine {

namespace {
bool Loops(const nlohmann::json& recipe) {
    return recipe.is_object() && recipe.value("kind", std::string()) == "music" && recipe.value("loop", true);
}
} // namespace

const ClipCache& ClipCache::Shared(const std::filesystem::path& folder, bool withLoops, const ErrorSink& onError) {
    static std::mutex mutex;
    // One cache per folder, alive until the process ends (the clips are what every run plays).
    static std::map<std::filesystem::path, std::unique_ptr<ClipCache>> caches;
    std::lock_guard lock(mutex);
    std::unique_ptr<ClipCache>& cache = caches[folder];
    if (cache && (cache->withLoops || !withLoops)) return *cache;
    if (!cache) cache = std::make_unique<ClipCache>();
    const SynthRecipes recipes(folder);
    const Synth synth;
    std::vector<std::string> names;
    try {
        names = recipes.Names();
    } catch (const std::exception& e) {
        if (onError) onError(e.what());
    }
    for (const std::string& name : names) {
        if (cache->clips.count(name)) continue;
        try {
            const nlohmann::json recipe = recipes.Load(name);
            if (Loops(recipe) && !withLoops) continue;
            cache->clips.emplace(name, synth.Render(recipe, name));
        } catch (const std::exception& e) {
            if (onError) onError(e.what());
        }
    }
    cache->withLoops = cache->withLoops || withLoops;
    return *cache;
}

const PcmBuffer* ClipCache::Find(const std::string& name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}

int ClipCache::Install(AudioMixer& mixer, const std::filesystem::path& folder, const ErrorSink& onError) {
    const ClipCache& cache = Shared(folder, mixer.PlaysSamples(), onError);
    int count = 0;
    for (const auto& [name, pcm] : cache.clips) {
        if (pcm.loops && !mixer.PlaysSamples()) continue;
        mixer.AddClip(name, pcm);
        ++count;
    }
    return count;
}

} // namespace engine
