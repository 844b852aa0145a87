#include "tools/sound_synth/GameSounds.h"

#include <cmath>

namespace siege::synth {

namespace {

// A burst of filtered noise: the body of impacts, whooshes and blasts.
Buffer NoiseBurst(double seconds, double cornerHz, std::uint32_t seed, double attack, double decay) {
    Buffer out(seconds);
    Noise noise(seed);
    LowPass filter(cornerHz);
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        out.samples[i] = AttackDecay(t, attack, decay) * filter.Process(noise.Next());
    }
    return out;
}

// Air pushed by a flying arm or bolt: band-passed noise that swells and fades.
Buffer Whoosh(double seconds, double centerHz, std::uint32_t seed) {
    Buffer out(seconds);
    Noise noise(seed);
    BandPass band(centerHz, 1.2);
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double swell = std::sin(3.14159 * t / seconds);
        out.samples[i] = static_cast<float>(swell * swell) * band.Process(noise.Next());
    }
    return out;
}

// A struck wooden or metal body: a few damped partials.
Buffer Knock(double hz, double seconds, const std::vector<double>& partials) {
    Buffer out(seconds);
    for (std::size_t k = 0; k < partials.size(); ++k) {
        const double partialHz = hz * partials[k];
        const double partialDecay = seconds / (1.0 + static_cast<double>(k));
        for (std::size_t i = 0; i < out.Size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            out.samples[i] += Decay(t, partialDecay) * Sine(partialHz * t) / static_cast<float>(k + 1);
        }
    }
    return out;
}

// A short bell-like note: a sine with a bright, quickly fading overtone.
Buffer Bell(double hz, double seconds) {
    Buffer out(seconds);
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        out.samples[i] = AttackDecay(t, 0.004, seconds) * Sine(hz * t) +
                         0.35f * AttackDecay(t, 0.002, seconds / 4) * Sine(2.0 * hz * t) +
                         0.15f * AttackDecay(t, 0.002, seconds / 8) * Sine(3.0 * hz * t);
    }
    return out;
}

// A brassy note for the fanfares: a soft square through a low-pass that opens with the attack.
Buffer Horn(double hz, double seconds, double release) {
    Buffer out(seconds);
    LowPass tone(1800.0);
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float vibrato = 1.0f + 0.004f * Sine(5.5 * t);
        out.samples[i] = Adsr(t, 0.03, seconds - release - 0.03, release) *
                         tone.Process(SoftSquare(hz * vibrato * t, 2.5f));
    }
    return out;
}

Buffer BallistaRelease() {
    Buffer out(0.7);
    out.Mix(Pluck(NoteHz(-26), 0.7, 0.9f, 11), 0.0, 0.9f);  // the bow string
    out.Mix(NoiseBurst(0.05, 6000.0, 12, 0.001, 0.03), 0.0, 0.6f);
    out.Mix(Whoosh(0.3, 1800.0, 13), 0.02, 1.6f);
    out.Normalize(0.85f);
    out.FadeEdges(0.001, 0.05);
    return out;
}

Buffer CatapultRelease() {
    Buffer out(0.8);
    out.Mix(Sweep(
                150.0, 45.0, 0.35, [](double t) { return Decay(t, 0.3); }, Sine),
            0.0, 1.0f);
    out.Mix(NoiseBurst(0.12, 900.0, 21, 0.002, 0.08), 0.0, 0.8f);
    out.Mix(Knock(210.0, 0.18, {1.0, 1.6, 2.3}), 0.01, 0.5f);  // the arm hits its stop
    out.Mix(Whoosh(0.45, 700.0, 22), 0.05, 1.8f);
    out.Normalize(0.85f);
    out.FadeEdges(0.001, 0.08);
    return out;
}

Buffer WeaponPull() {
    // Rope and wood under strain: a rising creak of narrow-band noise.
    Buffer out(0.4);
    Noise noise(31);
    BandPass body(420.0, 8.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        phase += (38.0 + 30.0 * t) / kSampleRate;
        const float grain = phase - std::floor(phase) < 0.25 ? 1.0f : 0.15f;
        out.samples[i] = Adsr(t, 0.05, 0.2, 0.15) * grain * body.Process(noise.Next());
    }
    out.Normalize(0.5f);
    out.FadeEdges(0.005, 0.05);
    return out;
}

Buffer Hit() {
    Buffer out(0.25);
    out.Mix(NoiseBurst(0.12, 1600.0, 41, 0.001, 0.07), 0.0, 1.0f);
    out.Mix(Sweep(
                110.0, 60.0, 0.2, [](double t) { return Decay(t, 0.15); }, Sine),
            0.0, 0.9f);
    out.Normalize(0.8f);
    out.FadeEdges(0.001, 0.03);
    return out;
}

Buffer Splash() {
    // A stone or bolt dropping into a river: a hollow falling "bloop" as the water closes over it,
    // a hiss of spray, and a few droplets falling back, each a short rising blip.
    Buffer out(0.6);
    out.Mix(Sweep(
                520.0, 180.0, 0.12, [](double t) { return AttackDecay(t, 0.003, 0.08); }, Sine),
            0.0, 0.8f);
    Noise noise(45);
    BandPass spray(2600.0, 1.5);
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        out.samples[i] += 0.9f * AttackDecay(t, 0.004, 0.16) * spray.Process(noise.Next());
    }
    Noise scatter(46);
    for (int k = 0; k < 6; ++k) {
        const double at = 0.12 + 0.3 * (scatter.Next() + 1.0) / 2.0;
        const double hz = 900.0 + 700.0 * (scatter.Next() + 1.0) / 2.0;
        out.Mix(Sweep(
                    hz, hz * 1.8, 0.04, [](double t) { return AttackDecay(t, 0.002, 0.025); }, Sine),
                at, 0.25f);
    }
    out.Normalize(0.75f);
    out.FadeEdges(0.001, 0.08);
    return out;
}

Buffer Death() {
    // A short cartoon "oof": a falling voiced tone through two vowel formants.
    Buffer voice = Sweep(
        210.0, 120.0, 0.28, [](double t) { return Adsr(t, 0.02, 0.12, 0.14); }, Saw);
    Buffer out(0.28);
    BandPass low(650.0, 4.0);
    BandPass high(1100.0, 5.0);
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const float x = voice.samples[i];
        out.samples[i] = low.Process(x) + 0.6f * high.Process(x);
    }
    out.Mix(NoiseBurst(0.06, 1200.0, 51, 0.001, 0.04), 0.0, 0.25f);
    out.Normalize(0.7f);
    out.FadeEdges(0.002, 0.04);
    return out;
}

Buffer Explosion(double seconds, std::uint32_t seed, double boomHz) {
    Buffer out(seconds);
    Noise noise(seed);
    LowPass filter(3000.0);
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The blast darkens as it rolls away.
        filter.SetCorner(300.0 + 2700.0 * std::exp(-4.0 * t));
        out.samples[i] = AttackDecay(t, 0.004, seconds * 0.8) * filter.Process(noise.Next());
    }
    out.Mix(Sweep(
                boomHz * 1.6, boomHz, 0.6, [](double t) { return AttackDecay(t, 0.005, 0.5); }, Sine),
            0.0, 1.2f);
    // Crackle: sparse sharp clicks of debris.
    Noise scatter(seed + 1);
    for (int k = 0; k < 14; ++k) {
        const double at = 0.05 + 0.5 * seconds * (scatter.Next() + 1.0) / 2.0;
        out.Mix(NoiseBurst(0.03, 5000.0, seed + 10 + static_cast<std::uint32_t>(k), 0.0005, 0.015), at,
                0.35f * static_cast<float>(std::exp(-2.0 * at)));
    }
    return out;
}

Buffer ShipBlast() {
    Buffer out = Explosion(1.3, 61, 48.0);
    out.Mix(NoiseBurst(0.9, 500.0, 62, 0.2, 0.6), 0.25, 0.4f);  // water falling back
    out.Normalize(0.9f);
    out.FadeEdges(0.001, 0.2);
    return out;
}

Buffer CastleFall() {
    Buffer out(2.2);
    Noise noise(71);
    LowPass rumble(300.0);
    LowPass deeper(300.0);
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        out.samples[i] = Adsr(t, 0.25, 0.9, 1.0) * deeper.Process(rumble.Process(noise.Next()));
    }
    out.Normalize(0.6f);
    // Stones tumbling: heavy knocks at seeded moments, thinning out.
    Noise scatter(72);
    for (int k = 0; k < 16; ++k) {
        const double at = 0.05 + 1.5 * std::pow((scatter.Next() + 1.0) / 2.0, 1.5);
        const double hz = 70.0 + 60.0 * (scatter.Next() + 1.0);
        out.Mix(Knock(hz, 0.22, {1.0, 1.7, 2.9}), at, 0.5f);
        out.Mix(NoiseBurst(0.08, 600.0, 80 + static_cast<std::uint32_t>(k), 0.001, 0.05), at, 0.3f);
    }
    out.Mix(Explosion(0.8, 73, 40.0), 0.0, 0.5f);
    out.Normalize(0.9f);
    out.FadeEdges(0.002, 0.3);
    return out;
}

Buffer Button() {
    Buffer out = Sweep(
        1150.0, 700.0, 0.06, [](double t) { return AttackDecay(t, 0.002, 0.04); }, Sine);
    out.Normalize(0.5f);
    out.FadeEdges(0.001, 0.01);
    return out;
}

Buffer CountdownTick() {
    Buffer out = Bell(NoteHz(12), 0.16);  // A5
    out.Normalize(0.55f);
    out.FadeEdges(0.001, 0.02);
    return out;
}

Buffer CountdownGo() {
    Buffer out(0.6);
    for (const int note : {3, 7, 10, 15}) out.Mix(Bell(NoteHz(note), 0.55), 0.0, 0.5f);  // C5 major + C6
    out.Mix(Horn(NoteHz(3), 0.45, 0.2), 0.0, 0.35f);
    out.Normalize(0.7f);
    out.FadeEdges(0.001, 0.05);
    return out;
}

Buffer Victory() {
    Buffer out(1.6);
    const int melody[] = {-9, -5, -2, 3};  // C4 E4 G4 C5, rising
    for (int k = 0; k < 4; ++k) out.Mix(Horn(NoteHz(melody[k]), 0.16, 0.06), 0.13 * k, 0.6f);
    for (const int note : {-9, -5, -2, 3}) out.Mix(Horn(NoteHz(note), 1.0, 0.5), 0.52, 0.35f);
    out.Mix(Bell(NoteHz(15), 0.9), 0.52, 0.3f);
    out.Normalize(0.75f);
    out.FadeEdges(0.002, 0.1);
    return out;
}

Buffer Defeat() {
    Buffer out(1.7);
    const int melody[] = {-2, -4, -6, -9};  // G4 F4 Eb4 C4, falling
    for (int k = 0; k < 4; ++k) {
        const double length = k == 3 ? 0.9 : 0.26;
        out.Mix(Horn(NoteHz(melody[k]) * 0.5, length, length * 0.5), 0.24 * k, 0.7f);
    }
    out.Normalize(0.55f);
    out.FadeEdges(0.002, 0.15);
    return out;
}

// A calm loop for the battle: four bars (C, A minor, F, G) of soft pads under a plucked arpeggio.
// Notes that ring past the end wrap to the start, so the loop has no seam.
Buffer MusicLoop() {
    constexpr double kBeat = 60.0 / 96.0;
    constexpr int kBars = 4;
    Buffer out(kBars * 4 * kBeat);
    // Chord tones in semitones from A4.
    const int chords[kBars][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    for (int bar = 0; bar < kBars; ++bar) {
        const double start = bar * 4 * kBeat;
        for (int voice = 0; voice < 3; ++voice) {
            const double hz = NoteHz(chords[bar][voice]);
            Buffer pad(4 * kBeat + 0.8);
            LowPass warm(900.0);
            for (std::size_t i = 0; i < pad.Size(); ++i) {
                const double t = static_cast<double>(i) / kSampleRate;
                // Two slightly detuned saws make the pad breathe.
                const float tone = 0.5f * (Saw(hz * t) + Saw(hz * 1.004 * t));
                pad.samples[i] = Adsr(t, 0.6, 4 * kBeat - 0.6, 0.8) * warm.Process(tone);
            }
            out.Mix(pad, start, 0.18f, true);
        }
        // The bass on beats one and three.
        for (int beat : {0, 2}) {
            out.Mix(
                Pluck(NoteHz(chords[bar][0] - 24), 2.0 * kBeat, 0.1f, static_cast<std::uint32_t>(100 + bar)),
                start + beat * kBeat, 0.5f, true);
        }
        // An arpeggio in eighths over the chord, an octave up.
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int step = 0; step < 8; ++step) {
            const double hz = NoteHz(chords[bar][pattern[step]] + 12);
            const auto seed = static_cast<std::uint32_t>(200 + bar * 8 + step);
            out.Mix(Pluck(hz, 1.2, 0.35f, seed), start + step * kBeat / 2.0, step % 2 == 0 ? 0.32f : 0.22f,
                    true);
        }
    }
    out.Normalize(0.6f);
    return out;
}

}  // namespace

const std::vector<SoundDesign>& GameSounds() {
    static const std::vector<SoundDesign> designs = {
        {"ballista_release", BallistaRelease},
        {"catapult_release", CatapultRelease},
        {"weapon_pull", WeaponPull},
        {"hit", Hit},
        {"splash", Splash},
        {"death", Death},
        {"ship_blast", ShipBlast},
        {"castle_fall", CastleFall},
        {"button", Button},
        {"countdown_tick", CountdownTick},
        {"countdown_go", CountdownGo},
        {"victory", Victory},
        {"defeat", Defeat},
        {"music_loop", MusicLoop},
    };
    return designs;
}

}  // namespace siege::synth
