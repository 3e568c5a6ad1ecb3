#pragma once
// A particle emitter on a UI node, driven by ParticleSettings. It simulates in its Update (positions in the
// node's local space, canvas units, around the node's origin); the renderer reads particles(). Spawn
// directions, speeds and lifetimes are drawn from eng::Random, so a seeded run repeats exactly.
//
//   Play   starts a cycle from its beginning (its burst at once); live particles stay. Playing a
//          playing effect restarts it, so each tap of the touch ripple bursts anew.
//   Stop   stops emitting; live particles finish their lives.
//   Clear  removes every live particle; emission goes on if playing.
//   isPlaying  from Play until Stop, or, without loop, until the cycle has ended and the last particle died.
// With playOnAwake the effect plays each time it becomes enabled on an active node; it stops and clears when
// it is disabled or its node is hidden.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/fx/ParticleSettings.h"

namespace eng {

class ParticleEffect : public ComponentOf<ParticleEffect> {
  public:
    static constexpr uint32_t kKind = kind::ParticleEffect;
    ParticleEffect() { AddKind(kKind); }
    struct Particle {
        Vec2 position;  // node-local
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0;
        Color color;
    };

    const char* TypeName() const override { return "ParticleEffect"; }

    ParticleSettings settings;
    bool playOnAwake = true;

    // Replaces the settings with those of a file (ParticleSettings::Load). Throws ResourceError naming it.
    void Load(const std::string& path);

    void Play();
    void Stop();
    void Clear();
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances by dt seconds; Update calls it with the frame time.
    void Simulate(float dt);
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;  // fraction of a particle owed by the rate

    void Emit(int count);
    void Refresh(Particle& p) const;
};

}  // namespace eng
