/*
 * Makes sound as float samples and packs them as WAV bytes. Pluck and Sweep fill whole buffers,
 * which Mix layers, Normalize scales and FadeEdges tapers. Envelopes and oscillators depend only
 * on their arguments, while Noise, LowPass and BandPass carry state from call to call, so they
 * must be stepped once per sample, in order, with a fresh object for each independent sound.
 * Samples may pass 1 while mixing; ToWav clips whatever is still too loud.
 */
#include "tools/sound_synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace siege::synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Lowest byte first, whatever the machine's own order: 22050 is 0x5622, so two bytes give 0x22,
// 0x56.
void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}

}  // namespace

// The start is cut down to a whole sample, so 0.5 s is sample 11025, and a negative time starts at
// 0. The buffer never grows: without `wrap` the rest of `other` is dropped.
void Buffer::Mix(const Buffer& other, double seconds, float gain, bool wrap) {
    const auto start = static_cast<std::size_t>(std::max(0.0, seconds) * kSampleRate);
    for (std::size_t i = 0; i < other.Size(); ++i) {
        std::size_t at = start + i;
        if (at >= Size()) {
            if (!wrap) break;
            // A remainder rather than one subtraction, so a tail longer than the whole buffer can
            // go round more than once.
            at %= Size();
        }
        samples[at] += gain * other.samples[i];
    }
}

void Buffer::Normalize(float peak) {
    float loudest = 0.0f;
    for (const float s : samples) loudest = std::max(loudest, std::fabs(s));
    // Silence has no peak to scale from, and dividing by it would fill the buffer with invalid
    // numbers.
    if (loudest <= 0.0f) return;
    const float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

// Each ramp is capped at the buffer's length and reaches exactly 0 at its outer sample. A length
// of 0 skips its loop, and with it the division. Where the ramps overlap, both apply.
void Buffer::FadeEdges(double inSeconds, double outSeconds) {
    const auto in = std::min(Size(), static_cast<std::size_t>(inSeconds * kSampleRate));
    const auto out = std::min(Size(), static_cast<std::size_t>(outSeconds * kSampleRate));
    for (std::size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i) {
        samples[Size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

// Xorshift never leaves a state of 0, which is why the constructor replaces a zero seed. Dividing
// by 2^31 and taking 1 away maps the 32-bit range onto -1 to 1.
float Noise::Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
}

LowPass::LowPass(double cornerHz) { SetCorner(cornerHz); }

// Changes only the coefficient and keeps `m_y`, so the corner can move in the middle of a sound
// without a jump in the output.
void LowPass::SetCorner(double cornerHz) {
    m_a = static_cast<float>(1.0 - std::exp(-kTwoPi * cornerHz / kSampleRate));
}

float LowPass::Process(float x) {
    m_y += m_a * (x - m_y);
    return m_y;
}

// Dividing by `a0` up front saves a division per sample. The input's middle coefficient is zero
// and its last is `-m_b0`, so three values are enough. A larger `q` makes `alpha` smaller and the
// band narrower.
BandPass::BandPass(double centerHz, double q) {
    const double w = kTwoPi * centerHz / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    m_b0 = static_cast<float>(alpha / a0);
    m_a1 = static_cast<float>(-2.0 * std::cos(w) / a0);
    m_a2 = static_cast<float>((1.0 - alpha) / a0);
}

float BandPass::Process(float x) {
    const float y = m_b0 * x - m_b0 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    // The older value must be moved first, or both history slots would end up holding the newest
    // sample.
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return y;
}

// exp(-6.9) is about 0.001, so the level is -60 dB at `seconds`; it keeps shrinking after that and
// is not cut to zero.
float Decay(double t, double seconds) {
    if (t < 0.0) return 0.0f;
    return static_cast<float>(std::exp(-6.9 * t / seconds));
}

// With an attack of 0 the division is never reached, and the sound starts at full level.
float AttackDecay(double t, double attack, double decay) {
    if (t < 0.0) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    return Decay(t - attack, decay);
}

// `hold` is a duration at full level. With 0.05, 0.2 and 0.15 the level is 1 until 0.25 s, 0.5 at
// 0.325 s and 0 from 0.4 s.
float Adsr(double t, double attack, double hold, double release) {
    if (t < 0.0) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    if (t < attack + hold) return 1.0f;
    const double r = (t - attack - hold) / release;
    return r >= 1.0 ? 0.0f : static_cast<float>(1.0 - r);
}

float Sine(double phase) { return static_cast<float>(std::sin(kTwoPi * phase)); }

// Dividing by tanh(hardness) brings the peaks back to 1 and -1 for any non-zero hardness; a larger
// one gives flatter tops.
float SoftSquare(double phase, float hardness) {
    return static_cast<float>(std::tanh(hardness * std::sin(kTwoPi * phase)) / std::tanh(hardness));
}

float Saw(double phase) { return static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0); }

Buffer Pluck(double hz, double seconds, float brightness, std::uint32_t seed) {
    Buffer out(seconds);
    // The line holds about one cycle, cut to whole samples: 440 Hz gives 50. At least 2 are needed
    // so that a sample has a neighbour to average with.
    const auto period = std::max<std::size_t>(2, static_cast<std::size_t>(kSampleRate / hz));
    std::vector<float> line(period);
    Noise noise(seed);
    // The pluck's attack is the noise it starts from: filtered twice, a dull pluck is a soft one.
    LowPass soften(300.0 + 6000.0 * brightness);
    LowPass softenAgain(300.0 + 6000.0 * brightness);
    for (float& s : line) s = 3.0f * softenAgain.Process(soften.Process(noise.Next()));
    std::size_t at = 0;
    // A 2 ms rise: the string is struck, not switched on, so no pluck starts with a click.
    const double rise = 0.002 * kSampleRate;
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const std::size_t next = (at + 1) % period;
        out.samples[i] = line[at] * static_cast<float>(std::min(1.0, static_cast<double>(i) / rise));
        // Averaging neighbours loses the highs first: a plucked string dulls as it rings.
        line[at] = 0.996f * 0.5f * (line[at] + line[next]);
        at = next;
    }
    return out;
}

// Equal times give equal ratios: from 100 to 400 Hz the pitch is 200 Hz halfway. Both frequencies
// must be above zero.
Buffer Sweep(double fromHz, double toHz, double seconds, const std::function<float(double)>& envelope,
             const std::function<float(double)>& wave) {
    Buffer out(seconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = fromHz * std::pow(toHz / fromHz, t / seconds);
        // Summing small steps keeps the wave continuous while the pitch moves; multiplying the
        // current pitch by `t` would give the wrong pitch.
        phase += hz / kSampleRate;
        out.samples[i] = envelope(t) * wave(phase);
    }
    return out;
}

std::string ToWav(const Buffer& buffer) {
    const auto dataBytes = static_cast<std::uint32_t>(buffer.Size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus the
    // data.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);  // PCM
    PutLittleEndian(out, 1, 2);  // mono
    PutLittleEndian(out, kSampleRate, 4);
    // Bytes per second, then bytes per sample and bits per sample; all three must change together
    // if the format does.
    PutLittleEndian(out, kSampleRate * 2, 4);
    PutLittleEndian(out, 2, 2);
    PutLittleEndian(out, 16, 2);
    out += "data";
    PutLittleEndian(out, dataBytes, 4);
    for (const float s : buffer.samples) {
        // Clipped before the conversion, since a value beyond 16 bits would turn into a wrong
        // sample. Full scale becomes 32767 or -32767.
        const float clipped = std::clamp(s, -1.0f, 1.0f);
        const auto value = static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
        PutLittleEndian(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

// 12 gives 880 Hz and -9 about 261.6 Hz. Dividing by 12.0 keeps the fraction that integer division
// would drop.
double NoteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

}  // namespace siege::synth
