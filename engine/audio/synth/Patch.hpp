#pragma once

#include "engine/audio/synth/PatchLayer.hpp"

#include <cstddef>
#include <vector>

namespace engine {

class RecipeReader;

/// A playable sound made of layers: a whole sound effect, or one instrument of the music.
class Patch {
public:
    /// Reads "layers" and "gain" of the reader's object. A sound's layers carry their own pitch
    /// ("freq" or "note") and may repeat over a list of "notes"; an instrument's layers follow
    /// the note being played unless they set a pitch of their own (drums).
    static Patch Read(RecipeReader& reader, bool sound);

    /// Seconds from the start of a note held for `gate` until every layer is silent.
    double Length(double gate) const;

    std::size_t GetLayerCount() const { return layers.size(); }
    const PatchLayer& Layer(std::size_t index) const { return layers[index]; }
    double GetGain() const { return gain; }

    /// One layer of a note at unit gain, from the layer's own start, into `out` (resized to the
    /// layer's length; it only allocates when it must grow). `hertz` is the note played (0 when
    /// none). The result depends on nothing else, so equal notes may share one render.
    void RenderLayer(std::size_t index, double hertz, double gate, int sampleRate, std::vector<float>& out) const;

    /// Where layers go in the mix: layers with the same pan and echo share are summed before
    /// mixing. These are the distinct routes, in layer order.
    struct Route {
        float pan;
        float echo;
    };
    const std::vector<Route>& GetRoutes() const { return routes; }

    /// The sum, with layer gains and start offsets, of every layer on `route` playing every note
    /// of `hertz` (a chord), into `out` (resized); `scratch` is working space.
    void RenderRoute(const Route& route, const std::vector<double>& hertz, double gate, int sampleRate,
                     std::vector<float>& out, std::vector<float>& scratch) const;

private:
    std::vector<PatchLayer> layers;
    std::vector<Route> routes;
    double gain = 1.0;
};

} // namespace engine
