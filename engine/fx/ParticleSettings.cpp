/*
 * Builds particle emitter settings from JSON and works out a particle's colour over its life. Load
 * parses the text, lets Read lay the keys it finds over default settings, then calls Finish, which
 * has to come last because Read leaves unknown keys for it. Read falls back to each field's
 * current value, so it can also layer keys over settings that are already filled in.
 */
#include "engine/fx/ParticleSettings.h"

#include <cmath>

#include "engine/res/JsonFields.h"
#include "engine/res/Resources.h"

namespace eng {

namespace {

// A plain number gives two equal ends: 3 becomes {3, 3}, while [1, 2] becomes {1, 2}. With ordered
// set, [2, 1] is rejected. An absent key returns def without any check.
ParticleSettings::Range ReadRange(JsonFields& f, const char* key, ParticleSettings::Range def, bool ordered) {
    const nlohmann::json* v = f.Get(key);
    if (!v) return def;
    const std::string where = f.file() + ": " + f.PointerOf(key);
    if (v->is_number()) {
        float x = JsonFields::ToFloat(*v, where);
        return {x, x};
    }
    Vec2 r = JsonFields::ToVector2(*v, where);
    if (ordered && r.x > r.y) f.FailAt(key, "[min, max] with min above max");
    return {r.x, r.y};
}

}  // namespace

Color ParticleSettings::ColorAt(float lifeFraction) const {
    if (colors.empty()) return Color::White();
    if (colors.size() == 1) return colors.front();
    // The fraction is scaled to a position along the list. With three colours, 0.75 gives t = 1.5
    // and i = 1, so colours 1 and 2 are mixed half and half.
    float t = Clamp01(lifeFraction) * static_cast<float>(colors.size() - 1);
    size_t i = static_cast<size_t>(t);
    // At fraction 1 the index is already the last one, and i + 1 would read past the end.
    if (i >= colors.size() - 1) return colors.back();
    return Color::Lerp(colors[i], colors[i + 1], t - static_cast<float>(i));
}

void ParticleSettings::Read(JsonFields& f, ParticleSettings& s) {
    s.duration = f.Float("duration", s.duration);
    if (s.duration < 0) f.FailAt("duration", "must be >= 0 seconds");
    s.loop = f.Bool("loop", s.loop);
    s.rate = f.Float("rate", s.rate);
    if (s.rate < 0) f.FailAt("rate", "must be >= 0 per second");
    s.burst = f.Int("burst", s.burst);
    if (s.burst < 0) f.FailAt("burst", "must be >= 0");
    s.maxParticles = f.Int("maxParticles", s.maxParticles);
    if (s.maxParticles < 0) f.FailAt("maxParticles", "must be >= 0");
    s.lifetime = ReadRange(f, "lifetime", s.lifetime, true);
    // Testing min is enough, since ReadRange has already refused a max below it.
    if (f.Has("lifetime") && s.lifetime.min <= 0) f.FailAt("lifetime", "must be above 0 seconds");
    s.speed = ReadRange(f, "speed", s.speed, true);
    s.angle = f.Float("angle", s.angle);
    s.spread = f.Float("spread", s.spread);
    s.radius = f.Float("radius", s.radius);
    if (s.radius < 0) f.FailAt("radius", "must be >= 0");
    // Size runs from start to end rather than from low to high, so a shrinking [20, 0] is valid.
    s.size = ReadRange(f, "size", s.size, false);
    if (const nlohmann::json* c = f.Get("colors")) {
        const std::string where = f.file() + ": " + f.PointerOf("colors");
        if (!c->is_array() || c->empty()) f.FailAt("colors", "expected an array of one or more colours");
        // The given list replaces the old one; without this the default white would stay as the
        // first colour.
        s.colors.clear();
        for (size_t i = 0; i < c->size(); ++i)
            s.colors.push_back(JsonFields::ToColour((*c)[i], where + "/" + std::to_string(i)));
    }
    s.gravity = f.Vector2("gravity", s.gravity);
    s.sprite = f.String("sprite", s.sprite);
}

ParticleSettings ParticleSettings::Load(const std::string& path) {
    std::optional<std::string> text = Resources::TryLoadText(path);
    if (!text)
        throw ResourceError("particle settings not found: " + path + " (looked for " +
                            Resources::FilePath(path, ".json") + ")");
    const std::string file = path + ".json";
    nlohmann::json doc = JsonFields::Parse(*text, file);
    JsonFields f(doc, file);
    ParticleSettings s;
    Read(f, s);
    f.Finish();
    return s;
}

}  // namespace eng
