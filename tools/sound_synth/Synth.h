#pragma once
// A small offline synthesizer for the game's sound effects and music: oscillators, noise, envelopes
// and one-pole filters writing into a mono buffer of floats. Everything is deterministic (seeded
// noise, no clock), so the same code always writes the same files.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace siege::synth {

constexpr int kSampleRate = 22050;

struct Buffer {
    std::vector<float> samples;

    explicit Buffer(double seconds) : samples(static_cast<std::size_t>(seconds * kSampleRate), 0.0f) {}
    std::size_t Size() const { return samples.size(); }
    // Adds `other` starting at `seconds`, scaled by `gain`; what runs past the end wraps to the start
    // when `wrap` is set (a loop whose tails ring into its own beginning).
    void Mix(const Buffer& other, double seconds, float gain = 1.0f, bool wrap = false);
    // Scales to the peak, then rounds the edges so no click starts or ends the sound.
    void Normalize(float peak);
    void FadeEdges(double inSeconds, double outSeconds);
};

// White noise from a fixed seed (xorshift), in [-1, 1].
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed == 0 ? 1 : seed) {}
    float Next();

private:
    std::uint32_t m_state;
};

// y += a * (x - y): a low-pass of the given corner frequency.
class LowPass {
public:
    explicit LowPass(double cornerHz);
    void SetCorner(double cornerHz);
    float Process(float x);

private:
    float m_a = 0.0f;
    float m_y = 0.0f;
};

// A two-pole resonant band-pass (a formant or a ringing body).
class BandPass {
public:
    BandPass(double centerHz, double q);
    float Process(float x);

private:
    float m_b0 = 0, m_a1 = 0, m_a2 = 0;
    float m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

// Envelopes: time in seconds since the sound's start.
float Decay(double t, double seconds);                             // 1 -> 0 exponentially (to -60 dB)
float AttackDecay(double t, double attack, double decay);          // linear rise, exponential fall
float Adsr(double t, double attack, double hold, double release);  // rise, hold, linear release

// Oscillators of a running phase in turns (0..1).
float Sine(double phase);
float SoftSquare(double phase, float hardness);
float Saw(double phase);

// A plucked string (Karplus-Strong) of the given pitch and length, bright -> dull over time.
Buffer Pluck(double hz, double seconds, float brightness, std::uint32_t seed);
// A tone whose pitch slides from `fromHz` to `toHz` (exponentially), shaped by `envelope`.
Buffer Sweep(double fromHz, double toHz, double seconds, const std::function<float(double)>& envelope,
             const std::function<float(double)>& wave);

// The 16-bit mono PCM WAV file of the buffer.
std::string ToWav(const Buffer& buffer);

// The frequency of a note counted in semitones from A4 (440 Hz).
double NoteHz(int semitonesFromA4);

}  // namespace siege::synth
