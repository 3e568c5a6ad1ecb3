/*
 * Simulate drives the effect: it ages, moves and removes the particles already held, then turns
 * elapsed time into new ones through Emit. Play and a looping cycle's wrap also call Emit, for the
 * burst. Refresh derives size and color from age, at birth and after each step. Emission and
 * playing are separate flags, so an effect can stop emitting and still count as playing while
 * particles remain.
 */
#include "engine/fx/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Random.h"
#include "engine/core/Engine.h"

namespace eng {

void ParticleEffect::Load(const std::string& path) {
    settings = ParticleSettings::Load(path);
}

void ParticleEffect::Play() {
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    Emit(settings.burst);
}

void ParticleEffect::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleEffect::Clear() {
    particles_.clear();
}

void ParticleEffect::Refresh(Particle& p) const {
    // A lifetime of zero or less counts as fully aged, which avoids the division.
    float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
    p.size = Lerp(settings.size.min, settings.size.max, Clamp01(t));
    p.color = settings.ColorAt(t);
}

void ParticleEffect::Emit(int count) {
    const int room = settings.maxParticles - static_cast<int>(particles_.size());
    // A full effect leaves no room, so the loop below spawns nothing.
    count = std::min(count, room);
    constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
    for (int i = 0; i < count; ++i) {
        Particle p;
        float dir =
            (settings.angle + Random::Range(-settings.spread * 0.5f, settings.spread * 0.5f)) * kDegToRad;
        float speed = Random::Range(settings.speed.min, settings.speed.max);
        p.velocity = {std::cos(dir) * speed, std::sin(dir) * speed};
        if (settings.radius > 0) {
            // The square root spreads the spawn points evenly over the disc; a plain random radius
            // would crowd the center.
            float r = settings.radius * std::sqrt(Random::Value());
            float a = Random::Range(0.0f, 360.0f) * kDegToRad;
            p.position = {std::cos(a) * r, std::sin(a) * r};
        }
        p.lifetime = Random::Range(settings.lifetime.min, settings.lifetime.max);
        Refresh(p);
        particles_.push_back(p);
    }
}

void ParticleEffect::Simulate(float dt) {
    // The negated test also catches NaN.
    if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
    // Age and move what lives; the dead go.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += settings.gravity * dt;
        p.position += p.velocity * dt;
        Refresh(p);
    }
    // Removal comes before emission, so the dead free their room for this step's spawns.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        cycleTime_ += dt;
        emitDebt_ += settings.rate * dt;
        if (emitDebt_ >= 1) {
            // Capped before the conversion: a long frame cannot ask for more than the effect may hold.
            float whole = std::floor(emitDebt_);
            int n = whole >= static_cast<float>(settings.maxParticles) ? settings.maxParticles
                                                                       : static_cast<int>(whole);
            // With rate 10 and dt 0.25 the debt is 2.5: two spawn and 0.5 carries over. At the cap
            // the debt is dropped.
            emitDebt_ = whole >= static_cast<float>(settings.maxParticles) ? 0 : emitDebt_ - whole;
            Emit(n);
        }
        if (cycleTime_ >= settings.duration) {
            if (settings.loop && settings.duration > 0) {
                // Keeps the overshoot: 2.1 with duration 2 continues at 0.1.
                cycleTime_ = std::fmod(cycleTime_, settings.duration);
                Emit(settings.burst);
            } else if (!settings.loop) {
                emitting_ = false;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleEffect::Update() {
    Simulate(Time::deltaTime());
}

void ParticleEffect::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
    Stop();
    Clear();
}

}  // namespace eng
