// The sounds of gen_game_media: additive and FM oscillators, filtered noise and smooth envelopes,
// mixed in floating point and written as 16-bit samples.
//
// Every envelope starts and ends at exactly 0 with a raised-cosine edge, so no sound clicks when it
// starts or stops. The music is mixed into a ring as long as the loop: a note or an echo that
// runs past the end goes on at the start, so the last sample leads into the first as any two
// neighbouring samples do, and the loop is 32 whole bars.
//
// Sections:
//   [tools]     pitch, noise, filters, envelopes, conversion to samples
//   [effects]   select, remove, collide and swap
//   [music]     instruments, the score, the mix
#include "gen_game_media.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace GameMedia
{

namespace
{

// [tools] -----------------------------------------------------------------------------------------

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kRate = kSampleRate;

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Our own generator, so the noise is the same on every machine and every run.
class Noise
{
public:
    explicit Noise(uint32_t seed) : m_State(seed) {}
    double Next()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return static_cast<double>(m_State) / 2147483648.0 - 1.0;
    }

private:
    uint32_t m_State;
};

// Chamberlin state-variable filter: low, band and high outputs at once, stable well past the
// frequencies used here.
class Filter
{
public:
    void Run(double input, double cutoff, double damping)
    {
        double f = 2.0 * std::sin(kPi * std::min(cutoff, kRate / 6.0) / kRate);
        low += f * band;
        high = input - low - damping * band;
        band += f * high;
    }
    double low = 0, band = 0, high = 0;
};

// Raised-cosine ramp from 0 at x = 0 to 1 at x = 1.
double Ramp(double x)
{
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    return 0.5 - 0.5 * std::cos(kPi * x);
}

// Attack, decay to a sustain level while the gate is open, then a raised-cosine release that
// reaches 0 exactly at gate + release.
double Envelope(double t, double gate, double attack, double decay, double sustain, double release)
{
    auto held = [&](double u) { return Ramp(u / attack) * (sustain + (1.0 - sustain) * std::exp(-u / decay)); };
    if (t < gate) return held(t);
    return held(gate) * (1.0 - Ramp((t - gate) / release));
}

// Scales to the wanted peak and rounds to 16 bits; every sound already ends at 0.
std::vector<int16_t> ToSamples(const std::vector<double>& mix, double peak)
{
    double highest = 1e-9;
    for (double v : mix) highest = std::max(highest, std::fabs(v));
    double gain = peak / highest;
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); i++)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * gain, -1.0, 1.0) * 32767.0));
    return out;
}

Audio Mono(const std::vector<double>& mix, double peak)
{
    Audio audio;
    audio.channels = 1;
    audio.samples = ToSamples(mix, peak);
    return audio;
}

size_t Frames(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

// A soft bell: a sine carrier with a harmonic modulator whose depth dies away quickly, so the
// strike is bright and the tail pure.
double Bell(double phase, double hz, double t, double brightness)
{
    // High notes get a shallower modulation, so their sidebands stay well below half the rate.
    double index = brightness * std::min(1.0, 1500.0 / hz) * std::exp(-t / 0.08);
    return std::sin(phase + index * std::sin(2.0 * phase));
}

} // namespace

// [effects] ---------------------------------------------------------------------------------------

// Two quick rising notes, a fifth apart: light enough to hear on every selection.
Audio SynthSelectSound()
{
    const double length = 0.24;
    std::vector<double> mix(Frames(length));
    struct Note
    {
        double start, gate, note;
    };
    const Note notes[] = {{0.0, 0.06, 84}, {0.055, 0.12, 91}};
    for (const Note& n : notes)
    {
        double phase = 0, hz = MidiHz(n.note);
        for (size_t i = Frames(n.start); i < mix.size(); i++)
        {
            double t = static_cast<double>(i) / kRate - n.start;
            if (t > n.gate + 0.05) break;
            // A slight upward scoop into the pitch makes it sound plucked rather than beeped.
            phase += kTwoPi * hz * (1.0 - 0.025 * std::exp(-t / 0.012)) / kRate;
            double tone = std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.07 * std::sin(3 * phase);
            mix[i] += tone * Envelope(t, n.gate, 0.004, 0.07, 0.2, 0.05);
        }
    }
    return Mono(mix, 0.6);
}

// A sparkling arpeggio up a major chord over a soft low swell: the reward of a clear.
Audio SynthRemoveSound()
{
    const double length = 0.7;
    std::vector<double> mix(Frames(length));
    const double notes[] = {84, 88, 91, 96, 100};
    for (int k = 0; k < 5; k++)
    {
        double start = 0.045 * k, hz = MidiHz(notes[k]), gate = 0.4 - 0.04 * k;
        double phase = 0;
        for (size_t i = Frames(start); i < mix.size(); i++)
        {
            double t = static_cast<double>(i) / kRate - start;
            if (t > gate + 0.08) break;
            phase += kTwoPi * hz / kRate;
            mix[i] += 0.55 * Bell(phase, hz, t, 1.4) * Envelope(t, gate, 0.003, 0.16, 0.0, 0.08);
        }
    }
    double phase = 0;
    for (size_t i = 0; i < mix.size(); i++)
    {
        double t = static_cast<double>(i) / kRate;
        phase += kTwoPi * MidiHz(60 + 12 * t / length) / kRate;
        mix[i] += 0.25 * std::sin(phase) * Envelope(t, 0.45, 0.06, 0.2, 0.5, 0.24);
    }
    return Mono(mix, 0.62);
}

// A short wooden knock: it plays whenever a block lands, so it stays brief and quiet.
Audio SynthCollideSound()
{
    const double length = 0.15;
    std::vector<double> mix(Frames(length));
    Noise noise(0xB10C);
    Filter click;
    double body = 0, knock = 0;
    for (size_t i = 0; i < mix.size(); i++)
    {
        double t = static_cast<double>(i) / kRate;
        body += kTwoPi * (150.0 + 170.0 * std::exp(-t / 0.02)) / kRate;
        knock += kTwoPi * 560.0 / kRate;
        click.Run(noise.Next(), 2500.0, 1.2);
        double v = std::sin(body) * std::exp(-t / 0.045) + 0.4 * std::sin(knock) * std::exp(-t / 0.016) +
                   0.35 * click.low * std::exp(-t / 0.006);
        mix[i] = v * Envelope(t, length - 0.04, 0.0015, 1.0, 1.0, 0.04);
    }
    return Mono(mix, 0.45);
}

// A swish: band-passed noise sweeping up under a soft gliding tone, about as long as the slide.
Audio SynthSwapSound()
{
    const double length = 0.34;
    std::vector<double> mix(Frames(length));
    Noise noise(0x5A9);
    Filter band;
    double phase = 0;
    for (size_t i = 0; i < mix.size(); i++)
    {
        double t = static_cast<double>(i) / kRate, x = t / length;
        band.Run(noise.Next(), 450.0 * std::pow(7.0, x), 0.6);
        phase += kTwoPi * MidiHz(67 + 12 * x) / kRate;
        double shape = std::pow(std::sin(kPi * x), 1.6);
        mix[i] = (band.band * 0.8 + 0.18 * std::sin(phase)) * shape;
    }
    return Mono(mix, 0.55);
}

// [music] -----------------------------------------------------------------------------------------

namespace
{

constexpr double kBeat = 0.5; // 120 beats a minute
constexpr int kBars = 32;
constexpr double kBar = 4 * kBeat;

// A stereo ring as long as the loop.
class Ring
{
public:
    explicit Ring(size_t frames) : m_Left(frames), m_Right(frames) {}
    size_t Length() const { return m_Left.size(); }
    void Add(size_t frame, double left, double right)
    {
        frame %= m_Left.size();
        m_Left[frame] += left;
        m_Right[frame] += right;
    }
    void AddRing(const Ring& other, double delaySeconds, double leftGain, double rightGain)
    {
        size_t delay = Frames(delaySeconds);
        for (size_t i = 0; i < Length(); i++)
        {
            double mono = (other.m_Left[i] + other.m_Right[i]) * 0.5;
            Add(i + delay, mono * leftGain, mono * rightGain);
        }
    }
    std::vector<double>& Left() { return m_Left; }
    std::vector<double>& Right() { return m_Right; }

private:
    std::vector<double> m_Left, m_Right;
};

// Renders voice(t) from start for length seconds into the ring, panned by equal power.
template <class Voice> void Play(Ring& ring, double start, double length, double pan, double gain, Voice voice)
{
    double angle = (pan + 1.0) * kPi / 4.0;
    double left = std::cos(angle) * gain, right = std::sin(angle) * gain;
    size_t first = Frames(start), count = Frames(length);
    for (size_t i = 0; i < count; i++)
    {
        double v = voice(static_cast<double>(i) / kRate);
        ring.Add(first + i, v * left, v * right);
    }
}

// Instruments: each renders one note through Play.

void Lead(Ring& ring, double start, double beats, double note, double gain)
{
    double gate = std::max(beats * kBeat * 0.88, 0.08), release = 0.12, hz = MidiHz(note);
    double phase = 0;
    Play(ring, start, gate + release, 0.0, gain,
         [&](double t)
         {
             // Vibrato that creeps in on long notes only.
             double vibrato = 0.18 * std::sin(kTwoPi * 5.5 * t) * Ramp((t - 0.15) / 0.25);
             phase += kTwoPi * hz * std::pow(2.0, vibrato / 12.0) / kRate;
             double tone = std::sin(phase) + 0.3 * std::sin(3 * phase) + 0.12 * std::sin(5 * phase) +
                           0.18 * std::sin(2 * phase) + 0.05 * std::sin(7 * phase);
             return tone * Envelope(t, gate, 0.012, 0.12, 0.72, release);
         });
}

void Bass(Ring& ring, double start, double beats, double note, double gain)
{
    double gate = beats * kBeat * 0.9, release = 0.05, hz = MidiHz(note);
    double phase = 0;
    Play(ring, start, gate + release, 0.0, gain,
         [&](double t)
         {
             phase += kTwoPi * hz / kRate;
             double tone = std::sin(phase) + 0.45 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase);
             return std::tanh(1.4 * tone) * Envelope(t, gate, 0.005, 0.16, 0.5, release);
         });
}

void Stab(Ring& ring, double start, double note, double pan, double gain)
{
    double gate = 0.16, release = 0.06, hz = MidiHz(note);
    double phase = 0;
    Play(ring, start, gate + release, pan, gain,
         [&](double t)
         {
             phase += kTwoPi * hz / kRate;
             double tone =
                 std::sin(phase) - std::sin(3 * phase) / 9 + std::sin(5 * phase) / 25 + 0.3 * std::sin(2 * phase);
             return tone * Envelope(t, gate, 0.004, 0.07, 0.15, release);
         });
}

void Pad(Ring& ring, double start, double seconds, double note, double gain)
{
    for (int side = -1; side <= 1; side += 2)
    {
        double hz = MidiHz(note + 0.06 * side), phase = 0;
        Play(ring, start, seconds + 0.5, 0.5 * side, gain,
             [&](double t)
             {
                 phase += kTwoPi * hz / kRate;
                 double tone = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
                 return tone * Envelope(t, seconds, 0.35, 1.0, 0.75, 0.5);
             });
    }
}

void BellNote(Ring& ring, double start, double note, double pan, double gain)
{
    double hz = MidiHz(note), phase = 0;
    Play(ring, start, 0.6, pan, gain,
         [&](double t)
         {
             phase += kTwoPi * hz / kRate;
             return Bell(phase, hz, t, 1.1) * Envelope(t, 0.5, 0.002, 0.25, 0.0, 0.1);
         });
}

void Kick(Ring& ring, double start, double gain)
{
    double phase = 0;
    Play(ring, start, 0.32, 0.0, gain,
         [&](double t)
         {
             phase += kTwoPi * (55.0 + 120.0 * std::exp(-t / 0.028)) / kRate;
             return std::sin(phase) * Envelope(t, 0.28, 0.002, 0.16, 0.0, 0.04);
         });
}

void Clap(Ring& ring, Noise& noise, double start, double gain)
{
    Filter band;
    double phase = 0;
    Play(ring, start, 0.24, -0.1, gain,
         [&](double t)
         {
             band.Run(noise.Next(), 1700.0, 0.9);
             phase += kTwoPi * 190.0 / kRate;
             double v = band.band * 1.6 * std::exp(-t / 0.07) + 0.35 * std::sin(phase) * std::exp(-t / 0.04);
             return v * Envelope(t, 0.2, 0.001, 1.0, 1.0, 0.04);
         });
}

void Hat(Ring& ring, Noise& noise, double start, double decay, double gain)
{
    Filter high;
    double length = decay * 4.0;
    Play(ring, start, length, 0.3, gain,
         [&](double t)
         {
             high.Run(noise.Next(), 7000.0, 0.8);
             return high.high * std::exp(-t / decay) * Envelope(t, length - 0.02, 0.001, 1.0, 1.0, 0.02);
         });
}

// Melody lines as "note:beats" words; "r" rests.
struct NoteEvent
{
    double beat, beats, note;
};

std::vector<NoteEvent> ParseLine(const std::string& line)
{
    std::vector<NoteEvent> events;
    double beat = 0;
    size_t at = 0;
    while (at < line.size())
    {
        size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        std::string word = line.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        size_t colon = word.find(':');
        double beats = std::stod(word.substr(colon + 1));
        if (word[0] != 'r')
        {
            static const int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
            int note = kSemitones[word[0] - 'A'];
            size_t i = 1;
            if (word[i] == '#') note++, i++;
            if (word[i] == 'b') note--, i++;
            note += 12 * (word[i] - '0' + 1);
            events.push_back({beat, beats, static_cast<double>(note)});
        }
        beat += beats;
    }
    return events;
}

struct Chord
{
    double root;     // bass note
    double notes[3]; // voicing around middle C, moved as little as possible between chords
};

const Chord kC{36, {60, 64, 67}}, kG{43, {59, 62, 67}}, kAm{45, {60, 64, 69}}, kF{41, {60, 65, 69}},
    kDm{38, {62, 65, 69}};

// Verse: I V vi IV I V IV V. Bridge: vi IV I V vi IV ii V, its last bar turning back to the verse.
const Chord* const kVerseChords[8] = {&kC, &kG, &kAm, &kF, &kC, &kG, &kF, &kG};
const Chord* const kBridgeChords[8] = {&kAm, &kF, &kC, &kG, &kAm, &kF, &kDm, &kG};

const char* const kVerseTune[8] = {
    "E5:1 G5:.5 C6:.5 B5:.5 G5:.5 E5:1", "D5:1 G5:.5 B5:.5 A5:1 G5:1",
    "C6:1 B5:.5 A5:.5 E5:1 A5:1",        "A5:1.5 G5:.5 F5:1 r:1",
    "E5:.5 F5:.5 G5:1 C6:1 E6:1",        "D6:1.5 B5:.5 G5:1 D5:1",
    "C6:1 A5:.5 F5:.5 A5:1 C6:1",        "B5:1 D6:1 G5:1.5 r:.5",
};
const char* const kBridgeTune[8] = {
    "E5:1.5 A5:.5 C6:1 B5:1", "A5:1.5 F5:.5 C5:2",   "G5:1.5 E5:.5 G5:1 C6:1",     "B5:2 D6:1 B5:1",
    "C6:1.5 B5:.5 A5:1 E5:1", "F5:1 A5:1 C6:1 F6:1", "F6:1 E6:.5 D6:.5 A5:1 D6:1", "B5:1 A5:.5 G5:.5 F5:1 D5:1",
};

} // namespace

// Verse, bridge, verse with bells doubling the tune, bridge with bell arpeggios; 64 seconds.
Audio SynthMusic()
{
    const size_t frames = Frames(kBars * kBar);
    Ring mix(frames), leadBus(frames);
    Noise noise(0x6E3A0);
    for (int bar = 0; bar < kBars; bar++)
    {
        const int section = bar / 8, inSection = bar % 8;
        const bool verse = section % 2 == 0, second = section >= 2;
        const Chord& chord = *(verse ? kVerseChords : kBridgeChords)[inSection];
        const double t0 = bar * kBar;
        auto at = [&](double beat) { return t0 + beat * kBeat; };

        for (const NoteEvent& e : ParseLine((verse ? kVerseTune : kBridgeTune)[inSection]))
        {
            Lead(leadBus, at(e.beat), e.beats, e.note, 0.22);
            if (verse && second) BellNote(leadBus, at(e.beat), e.note + 12, 0.0, 0.07);
        }

        // Bass: bouncing octaves in the verse, longer notes in the bridge.
        struct Step
        {
            double beat, beats, interval;
        };
        static const Step kVerseBass[] = {{0, 1, 0}, {1, 0.5, 12}, {1.5, 0.5, 0},
                                          {2, 1, 7}, {3, 0.5, 12}, {3.5, 0.5, 7}};
        static const Step kBridgeBass[] = {{0, 1.5, 0}, {1.5, 0.5, 0}, {2, 1, 7}, {3, 1, 12}};
        if (verse)
            for (const Step& s : kVerseBass) Bass(mix, at(s.beat), s.beats, chord.root + s.interval, 0.26);
        else
            for (const Step& s : kBridgeBass) Bass(mix, at(s.beat), s.beats, chord.root + s.interval, 0.26);

        // Chords: off-beat stabs in the verse, a pad in the bridge.
        if (verse)
            for (double beat : {0.5, 1.5, 2.5, 3.5})
                for (int n = 0; n < 3; n++) Stab(mix, at(beat), chord.notes[n], -0.35 + 0.35 * n, 0.1);
        else
            for (int n = 0; n < 3; n++) Pad(mix, t0, kBar - 0.3, chord.notes[n], 0.05);

        // Bell arpeggio in sixteenths, up and down the chord an octave above the stabs.
        if (!verse && second)
        {
            static const int kOrder[8] = {0, 1, 2, 3, 2, 1, 0, 1};
            for (int s = 0; s < 16; s++)
            {
                int k = kOrder[s % 8];
                double note = k == 3 ? chord.notes[0] + 12 : chord.notes[k];
                BellNote(mix, at(s * 0.25), note + 12, s % 2 ? 0.4 : -0.4, 0.045);
            }
        }

        // Drums. The last bar of each half ends on a clap run back into the top.
        const bool fill = inSection == 7;
        Kick(mix, at(0), 0.4);
        Kick(mix, at(2), 0.4);
        if (verse && inSection % 2 == 1) Kick(mix, at(2.5), 0.28);
        Clap(mix, noise, at(1), 0.16);
        if (!fill) Clap(mix, noise, at(3), 0.16);
        for (int e = 0; e < 8; e++)
        {
            if (fill && e >= 6) break;
            bool open = e == 7 && inSection % 4 == 3;
            Hat(mix, noise, at(e * 0.5), open ? 0.12 : 0.028, e % 2 ? 0.07 : 0.04);
        }
        if (fill)
            for (int s = 0; s < 4; s++) Clap(mix, noise, at(3 + s * 0.25), 0.1 + 0.04 * s);
    }
    // Echoes of the tune every dotted eighth, alternating right and left and dying away.
    mix.AddRing(leadBus, 0.0, 0.7071, 0.7071);
    mix.AddRing(leadBus, 0.75 * kBeat, 0.08, 0.28);
    mix.AddRing(leadBus, 1.5 * kBeat, 0.16, 0.05);
    mix.AddRing(leadBus, 2.25 * kBeat, 0.03, 0.08);

    // The ring has no start or end, so removing its mean leaves no step anywhere.
    for (std::vector<double>* channel : {&mix.Left(), &mix.Right()})
    {
        double mean = 0;
        for (double v : *channel) mean += v;
        mean /= static_cast<double>(channel->size());
        for (double& v : *channel) v -= mean;
    }
    std::vector<double> interleaved(frames * 2);
    for (size_t i = 0; i < frames; i++)
    {
        interleaved[i * 2] = mix.Left()[i];
        interleaved[i * 2 + 1] = mix.Right()[i];
    }
    Audio audio;
    audio.channels = 2;
    // Headroom for the encoder, whose output can overshoot the input's peaks a little.
    audio.samples = ToSamples(interleaved, 0.8);
    return audio;
}

} // namespace GameMedia
