/*
 * Mixes short decaying notes into a buffer of doubles and turns it into 16-bit samples, which Wav
 * can wrap in a file header. Make sizes the buffer first, because Note adds into existing samples
 * and does not extend the buffer. Mixing in doubles lets overlapping notes exceed the range until
 * the one clamp at the end.
 */
#include "tools/artgen/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Note 69 is 440 Hz and 12 steps double the pitch, so 81 is 880 Hz.
double Midi(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Adds a note: a soft square-ish tone (sine plus a little third harmonic) with a short attack and a decay.
void Note(std::vector<double>& buf, double start, double length, int midi, double gain) {
    const int s0 = static_cast<int>(start * SoundSynth::kRate);
    const int n = static_cast<int>(length * SoundSynth::kRate);
    const double f = Midi(midi);
    // A note that runs past the end of the buffer is cut there.
    for (int i = 0; i < n && s0 + i < static_cast<int>(buf.size()); ++i) {
        const double t = static_cast<double>(i) / SoundSynth::kRate;
        // A 10 ms rise and a 30 ms fall bring both ends to about zero, which avoids clicks.
        const double attack = std::min(1.0, t / 0.01);
        const double release = std::min(1.0, (length - t) / 0.03);
        const double env = attack * std::max(0.0, release) * std::exp(-3.0 * t / length);
        const double ph = 2 * kPi * f * t;
        buf[s0 + i] += gain * env * (std::sin(ph) + 0.18 * std::sin(3 * ph));
    }
}

}  // namespace

std::vector<int16_t> SoundSynth::Make(const std::string& kind, float seconds) {
    std::vector<double> buf;
    if (kind == "bgm") {
        // 4 bars of 4 beats at 120 bpm per 8 seconds, repeated to the asked length in whole bars.
        const double beat = 0.5;
        // Whole bars of 2 seconds: 15 seconds gives 7.5, rounded to 8 bars or 16 seconds, and the
        // minimum is 2 bars.
        const int bars =
            std::max(2, static_cast<int>(std::round((seconds > 0 ? seconds : 16.0) / (4 * beat))));
        buf.assign(static_cast<size_t>(bars * 4 * beat * kRate), 0.0);
        static const int melody[16] = {72, 74, 76, 79, 76, 74, 72, 69, 67, 69, 72, 74, 76, 74, 72, 72};
        static const int chords[4][3] = {{48, 55, 64}, {45, 52, 60}, {41, 48, 57}, {43, 50, 59}};
        for (int bar = 0; bar < bars; ++bar) {
            const int* ch = chords[bar % 4];
            // Stops 0.05 s before the bar ends, so no chord still sounds at the loop point.
            for (int k = 0; k < 3; ++k) Note(buf, bar * 4 * beat, 4 * beat - 0.05, ch[k], 0.10);
            for (int b = 0; b < 4; ++b) {
                const int m = melody[(bar % 4) * 4 + b];
                Note(buf, (bar * 4 + b) * beat, beat * 0.9, m, 0.22);
            }
        }
    } else if (kind == "victory") {
        const double len = seconds > 0 ? seconds : 2.0;
        buf.assign(static_cast<size_t>(len * kRate), 0.0);
        const int notes[] = {60, 64, 67, 72};
        for (int i = 0; i < 4; ++i) Note(buf, i * 0.15, 0.3, notes[i], 0.3);
        // The closing chord fills the clip up to 0.05 s before its end: for 2 s, from 0.6 to 1.95.
        for (int n : {72, 76, 79}) Note(buf, 0.6, std::max(0.1, len - 0.65), n, 0.18);
    } else if (kind == "defeat") {
        const double len = seconds > 0 ? seconds : 2.0;
        buf.assign(static_cast<size_t>(len * kRate), 0.0);
        const int notes[] = {67, 63, 60, 55};
        for (int i = 0; i < 4; ++i)
            Note(buf, i * 0.3, i == 3 ? std::max(0.1, len - 0.95) : 0.35, notes[i], 0.28);
    } else if (kind == "coin") {
        const double len = seconds > 0 ? seconds : 0.35;
        buf.assign(static_cast<size_t>(len * kRate), 0.0);
        Note(buf, 0, 0.1, 88, 0.3);
        Note(buf, 0.08, std::max(0.05, len - 0.1), 93, 0.3);
    } else {  // click
        const double len = seconds > 0 ? seconds : 0.08;
        buf.assign(static_cast<size_t>(len * kRate), 0.0);
        Note(buf, 0, len, 84, 0.35);
    }
    std::vector<int16_t> out(buf.size());
    // Clamping first keeps overlapping notes from overflowing: the largest sample is 30000, inside
    // the int16_t limit of 32767.
    for (size_t i = 0; i < buf.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(buf[i], -1.0, 1.0) * 30000));
    return out;
}

std::vector<uint8_t> SoundSynth::Wav(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    // Bytes go out lowest first, as RIFF requires, whatever the host's order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    tag("RIFF");
    // 36 is the header after this field: 4 for WAVE, 24 for the fmt chunk and 8 for the data
    // chunk's head. Two samples give 40.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    return out;
}

}  // namespace artgen
