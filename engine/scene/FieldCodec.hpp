#pragma once
// How each kind of behaviour field is read from a scene file and written to the state dump.
// A value that does not fit its field is refused with a plain reason (std::runtime_error).

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/LayerMask.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/Json.hpp"

namespace engine {

// Left undefined, so registering a field of an unsupported type fails to compile.
template <class T> struct FieldCodec;

/// Whether the whole number `j` lies in [min, max]. An unsigned number is compared as one: read as a
/// long long, 18446744073709551606 would wrap round to -10.
inline bool WholeNumberWithin(const Json& j, long long min, long long max) {
    if (j.is_number_unsigned()) {
        const unsigned long long u = j.get<unsigned long long>();
        return max >= 0 && u <= static_cast<unsigned long long>(max) && static_cast<long long>(u) >= min;
    }
    const long long n = j.get<long long>();
    return n >= min && n <= max;
}

template <> struct FieldCodec<int> {
    static Json Get(const int& v) { return v; }
    static void Set(int& v, const Json& j, World&) {
        if (!j.is_number_integer()) throw std::runtime_error("expected a whole number");
        if (!WholeNumberWithin(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
            throw std::runtime_error("number out of 32-bit range");
        v = j.get<int>();
    }
};

template <> struct FieldCodec<float> {
    // JSON has no NaN or infinity, so these are dumped as null, which Set does not accept back.
    static Json Get(const float& v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }
    static void Set(float& v, const Json& j, World&) {
        if (!j.is_number()) throw std::runtime_error("expected a number");
        const double d = j.get<double>();
        // The test is made on the double, because converting a value beyond float's range, such as
        // 1e39, is undefined.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            throw std::runtime_error("number out of range");
        v = static_cast<float>(d);
    }
};

template <> struct FieldCodec<bool> {
    static Json Get(const bool& v) { return v; }
    static void Set(bool& v, const Json& j, World&) {
        if (!j.is_boolean()) throw std::runtime_error("expected true or false");
        v = j.get<bool>();
    }
};

template <> struct FieldCodec<std::string> {
    static Json Get(const std::string& v) { return v; }
    static void Set(std::string& v, const Json& j, World&) {
        // Null means an empty text here, whereas the number and bool codecs refuse it.
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_string()) throw std::runtime_error("expected a text");
        v = j.get<std::string>();
    }
};

template <> struct FieldCodec<Vec3> {
    static Json Get(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static void Set(Vec3& v, const Json& j, World& w) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) throw std::runtime_error("expected [x, y] or [x, y, z]");
        // Filled in a local first, so a bad part leaves the field untouched. With two numbers, z
        // takes Vec3's default and not the field's earlier z.
        Vec3 out;
        FieldCodec<float>::Set(out.x, j[0], w);
        FieldCodec<float>::Set(out.y, j[1], w);
        if (j.size() == 3) FieldCodec<float>::Set(out.z, j[2], w);
        v = out;
    }
};

template <> struct FieldCodec<Color> {
    static Json Get(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static Color Parse(const Json& j) {
        if (!j.is_array() || j.size() < 3 || j.size() > 4) throw std::runtime_error("expected [r, g, b] or [r, g, b, a]");
        // Alpha starts at 255, so [255, 128, 0] is opaque.
        unsigned char out[4] = {255, 255, 255, 255};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number_integer() || j[i].get<long long>() < 0 || j[i].get<long long>() > 255)
                throw std::runtime_error("colour parts are whole numbers 0..255");
            out[i] = static_cast<unsigned char>(j[i].get<int>());
        }
        return {out[0], out[1], out[2], out[3]};
    }
    static void Set(Color& c, const Json& j, World&) { c = Parse(j); }
};

template <> struct FieldCodec<LayerMask> {
    static Json Get(const LayerMask& m) {
        Json layers = Json::array();
        for (int i = 0; i < 32; ++i)
            if (m.Contains(i)) layers.push_back(i);
        return layers;
    }
    static void Set(LayerMask& m, const Json& j, World&) {
        if (!j.is_array()) throw std::runtime_error("expected a list of layer numbers");
        LayerMask out;
        for (const Json& l : j) {
            if (!l.is_number_integer() || l.get<long long>() < 0 || l.get<long long>() > 31)
                throw std::runtime_error("layers are numbers 0..31");
            // Layer n sets bit n: [0, 3] adds 1 and 8. Repeating a layer changes nothing, and the
            // unsigned 1 keeps the shift by 31 well defined.
            out.bits |= 1u << l.get<int>();
        }
        m = out;
    }
};

namespace detail {
// Null gives no object, which empties a reference, while an unknown name is an error. Inactive
// objects are found too.
inline SceneObject* ResolveObject(const Json& j, World& w) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) throw std::runtime_error("expected an object name");
    SceneObject* o = w.FindIncludingInactive(j.get<std::string>());
    if (!o) throw std::runtime_error("no object named '" + j.get<std::string>() + "'");
    return o;
}
inline Json IdOf(const SceneObject* o) { return o ? Json(o->GetId()) : Json(nullptr); }
} // namespace detail

template <> struct FieldCodec<ObjectRef> {
    static Json Get(const ObjectRef& r) { return detail::IdOf(r.Get()); }
    static void Set(ObjectRef& r, const Json& j, World& w) { r.Set(detail::ResolveObject(j, w)); }
};

template <class C> struct FieldCodec<ComponentRef<C>> {
    static Json Get(const ComponentRef<C>& r) { return detail::IdOf(r.Get() ? r.GetObject() : nullptr); }
    static void Set(ComponentRef<C>& r, const Json& j, World& w) {
        SceneObject* o = detail::ResolveObject(j, w);
        // Set comes first because the reference's own Get is what tells whether the object has the
        // component.
        r.Set(o);
        if (o && !r.Get()) throw std::runtime_error("object '" + o->GetName() + "' lacks the component this field needs");
    }
};

template <class B> struct FieldCodec<BehaviourRef<B>> {
    static Json Get(const BehaviourRef<B>& r) { return detail::IdOf(r.GetObject()); }
    static void Set(BehaviourRef<B>& r, const Json& j, World& w) {
        SceneObject* o = detail::ResolveObject(j, w);
        // The behaviour is looked up before the reference is touched, so a failure leaves the old
        // one in place.
        B* b = o ? o->GetBehaviour<B>() : nullptr;
        if (o && !b) throw std::runtime_error("object '" + o->GetName() + "' lacks the behaviour this field needs");
        r.Set(b);
    }
};

template <> struct FieldCodec<PrefabRef> {
    static Json Get(const PrefabRef& p) { return p.IsNone() ? Json(nullptr) : Json(p.name); }
    static void Set(PrefabRef& p, const Json& j, World& w) {
        std::string name;
        // Null or an empty text gives an empty name. The name is not looked up here, so a misspelt
        // prefab passes this point.
        FieldCodec<std::string>::Set(name, j, w);
        p.name = std::move(name);
    }
};

template <class T> struct FieldCodec<std::vector<T>> {
    static Json Get(const std::vector<T>& v) {
        Json out = Json::array();
        for (const T& e : v) out.push_back(FieldCodec<T>::Get(e));
        return out;
    }
    static void Set(std::vector<T>& v, const Json& j, World& w) {
        if (!j.is_array()) throw std::runtime_error("expected a list");
        // Elements are default-constructed, then set one by one in a new vector. One bad element
        // throws before the move, so the field keeps its old list; an empty list clears it.
        std::vector<T> out(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Set(out[i], j[i], w);
        v = std::move(out);
    }
};

} // namespace engine
