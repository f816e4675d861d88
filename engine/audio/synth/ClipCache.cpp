#include "engine/audio/synth/ClipCache.hpp"

#include "engine/audio/core/AudioMixer.hpp"
#include "engine/audio/synth/Synth.hpp"
#include "engine/audio/synth/SynthError.hpp"
#include "engine/audio/synth/SynthRecipes.hpp"
#include "engine/core/Parallel.hpp"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {
bool Loops(const nlohmann::json& recipe) {
    return recipe.is_object() && recipe.value("kind", std::string()) == "music" && recipe.value("loop", true);
}
} // namespace

std::mutex& ClipCache::Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::mutex& ClipCache::LoopMutex() {
    static std::mutex mutex;
    return mutex;
}

ClipCache& ClipCache::Entry(const std::filesystem::path& folder) {
    // One cache per folder, alive until the process ends (the clips are what every run plays).
    static std::map<std::filesystem::path, std::unique_ptr<ClipCache>> caches;
    std::unique_ptr<ClipCache>& cache = caches[folder];
    if (!cache) cache = std::make_unique<ClipCache>();
    return *cache;
}

const ClipCache& ClipCache::Shared(const std::filesystem::path& folder, bool withLoops, const ErrorSink& onError) {
    std::lock_guard lock(Mutex());
    ClipCache& cache = Entry(folder);
    // What a scan without a sink could not make goes to the first caller with one.
    auto report = [&cache, &onError](std::string message) {
        if (onError) onError(message);
        else cache.unreported.push_back(std::move(message));
    };
    if (onError) {
        for (const std::string& message : cache.unreported) onError(message);
        cache.unreported.clear();
    }
    if (cache.scanned && (cache.withLoops || !withLoops)) return cache;
    const SynthRecipes recipes(folder);
    const Synth synth;
    std::vector<std::string> names;
    try {
        names = recipes.GetNames();
    } catch (const std::exception& e) {
        report(e.what());
    }
    // Each recipe is read and rendered on its own, several at once; what they give is taken in name order.
    struct Made {
        bool loops = false;
        std::optional<PcmBuffer> pcm;
        std::optional<std::string> error;
    };
    std::vector<Made> made(names.size());
    ForEachIndex(names.size(), [&](std::size_t i) {
        const std::string& name = names[i];
        if (auto it = cache.clips.find(name); it != cache.clips.end()) {
            made[i].loops = it->second.loops;
            return;
        }
        try {
            const nlohmann::json recipe = recipes.Load(name);
            made[i].loops = Loops(recipe);
            if (!made[i].loops || withLoops) made[i].pcm = synth.Render(recipe, name);
        } catch (const std::exception& e) {
            made[i].error = e.what();
        }
    });
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (made[i].loops && std::find(cache.loopNames.begin(), cache.loopNames.end(), names[i]) == cache.loopNames.end())
            cache.loopNames.push_back(names[i]);
        if (made[i].pcm) cache.clips.emplace(names[i], std::move(*made[i].pcm));
        if (made[i].error) {
            cache.failures[names[i]] = *made[i].error;
            report(std::move(*made[i].error));
        }
    }
    cache.scanned = true;
    cache.withLoops = cache.withLoops || withLoops;
    return cache;
}

const PcmBuffer& ClipCache::Loop(const std::filesystem::path& folder, const std::string& name) {
    ClipCache* cache = nullptr;
    {
        std::lock_guard lock(Mutex());
        cache = &Entry(folder);  // the caches live as long as the process
        if (auto it = cache->clips.find(name); it != cache->clips.end()) return it->second;
    }
    // Kept apart from `clips`, which others may be walking while a worker renders this: std::map keeps
    // its elements in place, so the reference outlives later insertions. A minute of music takes tens
    // of milliseconds to render, and the effects' scan does not wait for it.
    std::lock_guard lock(LoopMutex());
    if (auto it = cache->loopClips.find(name); it != cache->loopClips.end()) return it->second;
    return cache->loopClips.emplace(name, SynthRecipes(folder).Render(name, Synth())).first->second;
}

const PcmBuffer& ClipCache::Effect(const std::filesystem::path& folder, const std::string& name) {
    // Each clip's failure goes to its own sink, through the exception below, not to the scan's.
    const ClipCache& cache = Shared(folder, false, [](const std::string&) {});
    std::lock_guard lock(Mutex());
    if (const PcmBuffer* pcm = cache.Find(name)) return *pcm;
    auto failed = cache.failures.find(name);
    throw std::runtime_error(failed != cache.failures.end() ? failed->second
                                                            : "sound recipe '" + name + "': it could not be made");
}

const PcmBuffer* ClipCache::Find(const std::string& name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}

int ClipCache::Install(AudioMixer& mixer, const std::filesystem::path& folder, const ErrorSink& onError) {
    // The short effects first, here: the first frame may already play them.
    const ClipCache& cache = Shared(folder, false, onError);
    int count = 0;
    std::vector<std::string> later;
    {
        std::lock_guard lock(Mutex());  // a worker may be adding a loop to the same cache
        for (const auto& [name, pcm] : cache.clips) {
            if (pcm.loops) continue;
            mixer.AddClip(name, pcm);
            ++count;
        }
        if (mixer.IsUsingSamples()) later = cache.loopNames;
    }
    for (const std::string& name : later) {
        mixer.AddClipLater(name, [folder, name]() -> const PcmBuffer& { return Loop(folder, name); }, onError);
        ++count;
    }
    return count;
}

int ClipCache::InstallLater(AudioMixer& mixer, const std::filesystem::path& folder, const ErrorSink& onError) {
    if (!mixer.IsUsingSamples()) return Install(mixer, folder, onError);
    // Which recipes loop is read here (a few small files); the rendering is left to the mixer's workers.
    std::vector<std::pair<std::string, bool>> recipes;  // name, loops
    try {
        const SynthRecipes folderRecipes(folder);
        for (const std::string& name : folderRecipes.GetNames()) {
            bool loops = false;
            try {
                loops = Loops(folderRecipes.Load(name));
            } catch (const std::exception&) {
                // Reported when the mixer asks for it, as a clip that could not be made.
            }
            recipes.emplace_back(name, loops);
        }
    } catch (const std::exception& e) {
        if (onError) onError(e.what());
        return 0;
    }
    for (const auto& recipe : recipes) {
        const std::string& name = recipe.first;  // not a structured binding: Clang 14 (the browser build) cannot capture one
        if (recipe.second)
            mixer.AddClipLater(name, [folder, name]() -> const PcmBuffer& { return Loop(folder, name); }, onError);
        else
            mixer.AddClipLater(name, [folder, name]() -> const PcmBuffer& { return Effect(folder, name); }, onError);
    }
    return static_cast<int>(recipes.size());
}

} // namespace engine
