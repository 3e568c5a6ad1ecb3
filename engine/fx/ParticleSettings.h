#pragma once
// What a particle emitter does, as data. Written inline in a template's "particles" key or in a file of its
// own (ParticleSettings::Load("Particles/love") reads <root>/Particles/love.json). Every key is optional:
//   "duration": 1          seconds of one emission cycle
//   "loop": false          start a new cycle (with its burst) when one ends
//   "rate": 0              particles per second while emitting
//   "burst": 0             particles emitted at once at the start of each cycle
//   "maxParticles": 100    live particles at most; emission beyond it is dropped
//   "lifetime": 1          seconds, a number or [min, max]
//   "speed": 100           canvas units per second, a number or [min, max]
//   "angle": 90            direction of emission in degrees (90 = up), "spread": 360 the cone's full width
//   "radius": 0            particles start at a random point of this disc around the node's origin
//   "size": 20             side in canvas units, a number or [start, end] over the particle's life
//   "colors": ["#FFFFFF"]  colour over life, one or more colours spaced evenly from birth to death
//   "gravity": [0, 0]      acceleration in canvas units per second squared
//   "sprite": ""           sprite reference ("Atlas/sprite:star" or a standalone path); "" draws a soft dot
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

class JsonFields;

struct ParticleSettings {
    struct Range {
        float min = 0, max = 0;
    };

    float duration = 1;
    bool loop = false;
    float rate = 0;
    int burst = 0;
    int maxParticles = 100;
    Range lifetime{1, 1};
    Range speed{100, 100};
    float angle = 90;
    float spread = 360;
    float radius = 0;
    Range size{20, 20};  // start, end
    std::vector<Color> colors{Color::White()};
    Vec2 gravity{0, 0};
    std::string sprite;

    // The colour at a fraction 0..1 of a particle's life.
    Color ColorAt(float lifeFraction) const;

    // Reads the keys above that `fields` holds into `into` (others keep their value). Unknown keys are left
    // for the caller's Finish(). Throws ResourceError naming the file and pointer for a bad value.
    static void Read(JsonFields& fields, ParticleSettings& into);
    // The settings in <root>/<path>.json (missing or malformed: ResourceError naming the path).
    static ParticleSettings Load(const std::string& path);
};

}  // namespace eng
