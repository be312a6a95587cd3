// Writes the sample data's sounds: the interface's sounds, the bell and the courtyard's
// fountain as WAV samples (OUTPUT/sounds), the music tracks and the sample dialog's voice lines
// as Ogg Vorbis (OUTPUT/voice). Everything is synthesised from the tables below.
//   samplesound OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/sample_support.h"
#include "tools/vorbis_encoder.h"

namespace {

constexpr int kRate = 22050;
constexpr float kTrackQuality = 0.1f;
constexpr float kVoiceQuality = 0.2f;

using Signal = std::vector<float>;  // mono, -1 .. 1

// A small deterministic noise source, so every build writes the same bytes.
struct Noise {
  uint32_t state = 0x2545F491u;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1 << 23) - 1.0f;
  }
};

enum class Shape { kSine, kSquare, kNoise };

float Wave(Shape shape, double phase, Noise& noise) {
  switch (shape) {
    case Shape::kSine:
      return float(std::sin(phase));
    case Shape::kSquare:  // softened: the first three odd harmonics
      return float(std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5);
    default:
      return noise.Next();
  }
}

Signal Silence(double seconds) { return Signal(size_t(seconds * kRate), 0.0f); }

// A tone gliding from one pitch to another, with a short attack and an exponential decay
// (decay 0: a sine-shaped swell over the whole length).
void AddTone(Signal& out, double start, double seconds, double fromHz, double toHz, double level,
             Shape shape, double decay) {
  Noise noise;
  const size_t first = size_t(start * kRate), count = size_t(seconds * kRate);
  if (out.size() < first + count) out.resize(first + count, 0.0f);
  double phase = 0.0;
  for (size_t i = 0; i < count; ++i) {
    const double t = double(i) / kRate, along = double(i) / double(count);
    const double attack = std::min(1.0, t / 0.004);
    const double envelope = decay > 0 ? std::exp(-decay * t) : std::sin(M_PI * along);
    const double release = std::min(1.0, (seconds - t) / 0.01);
    phase += 2 * M_PI * (fromHz + (toHz - fromHz) * along) / kRate;
    out[first + i] += float(level * attack * envelope * release * Wave(shape, phase, noise));
  }
}

struct Blip {
  const char* name;
  double seconds, fromHz, toHz, level;
  Shape shape;
  double decay;
};

// The sounds the interface names, each one glide.
constexpr Blip kInterfaceSounds[] = {
    {"click", 0.03, 2000, 1800, 0.6, Shape::kSine, 60},
    {"menu1", 0.04, 1500, 1500, 0.4, Shape::kSine, 40},
    {"keyaccept", 0.12, 880, 1320, 0.5, Shape::kSine, 10},
    {"keyboard", 0.03, 2600, 2400, 0.3, Shape::kSquare, 80},
    {"menu_open", 0.18, 500, 900, 0.5, Shape::kSine, 8},
    {"menu_close", 0.18, 900, 500, 0.5, Shape::kSine, 8},
    {"selecthero", 0.12, 660, 990, 0.5, Shape::kSine, 12},
    {"itemchoose", 0.08, 1100, 1100, 0.4, Shape::kSine, 25},
    {"setway", 0.06, 1200, 1000, 0.4, Shape::kSine, 30},
    {"setway-wrong", 0.15, 220, 200, 0.4, Shape::kSquare, 10},
    {"invselect", 0.08, 880, 880, 0.4, Shape::kSine, 25},
    {"invgive", 0.15, 990, 660, 0.5, Shape::kSine, 10},
    {"takeitems1", 0.25, 660, 1320, 0.5, Shape::kSine, 6},
    {"battle_menuslide_in", 0.2, 300, 1200, 0.25, Shape::kNoise, 0},
    {"battle_menuslide_out", 0.2, 1200, 300, 0.25, Shape::kNoise, 0},
    {"safekey", 0.05, 1000, 1000, 0.5, Shape::kSine, 40},
    {"battle_noammo", 0.2, 150, 120, 0.4, Shape::kSquare, 8},
    {"upgrade_setpoints", 0.06, 1320, 1560, 0.45, Shape::kSine, 20},
    {"itemput", 0.08, 700, 520, 0.4, Shape::kSine, 25},
    {"invbuttonweapons", 0.07, 520, 780, 0.4, Shape::kSquare, 30},
    {"invbuttonitems", 0.07, 620, 930, 0.4, Shape::kSquare, 30},
    {"invbuttonkeys", 0.07, 740, 1110, 0.4, Shape::kSquare, 30},
};

// A bell: inharmonic partials, the higher ones fading sooner.
Signal Bell() {
  constexpr double kPartials[][3] = {
      {1.0, 0.45, 2.0}, {2.0, 0.25, 3.0}, {2.76, 0.18, 4.5}, {5.4, 0.1, 7.0}};
  Signal out = Silence(1.8);
  for (const auto& p : kPartials)
    AddTone(out, 0, 1.8, 523 * p[0], 523 * p[0], p[1], Shape::kSine, p[2]);
  return out;
}

// Water: noise smoothed twice with a slow swirl of its level; its end is crossfaded into its
// start, so it loops without a seam.
Signal Fountain() {
  constexpr double kSeconds = 2.0, kFade = 0.25;
  Noise noise;
  Signal raw(size_t((kSeconds + kFade) * kRate));
  float a = 0, b = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    a += 0.35f * (noise.Next() - a);
    b += 0.35f * (a - b);
    raw[i] = 0.5f * b * float(0.8 + 0.2 * std::sin(2 * M_PI * 1.5 * double(i) / kRate));
  }
  const size_t length = size_t(kSeconds * kRate), fade = size_t(kFade * kRate);
  Signal out(raw.begin(), raw.begin() + long(length));
  for (size_t i = 0; i < fade; ++i) {
    const float w = float(i) / float(fade);
    out[i] = w * raw[i] + (1 - w) * raw[length + i];
  }
  return out;
}

struct Track {
  const char* name;
  double beatSeconds;
  int bass;                 // a MIDI note held under every bar of four beats; 0 for none
  std::vector<int> melody;  // one MIDI note per beat, 0 a rest
};

double Hertz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// The music player's tracks; each is a whole number of bars, so that it loops in time.
const std::vector<Track>& Tracks() {
  static const std::vector<Track> tracks = {
      {"menu", 0.42, 48, {60, 64, 67, 72, 71, 67, 64, 0, 62, 65, 69, 74, 72, 69, 65, 0}},
      {"01_port", 0.5, 45, {69, 72, 76, 74, 72, 0, 69, 71, 72, 74, 76, 0, 74, 72, 71, 0}},
      {"battle", 0.2, 40, {64, 0, 64, 67, 64, 0, 62, 60, 64, 0, 64, 67, 69, 67, 64, 62}},
      {"battle_enemy", 0.2, 38, {62, 0, 62, 65, 62, 0, 60, 58, 62, 0, 62, 65, 67, 65, 62, 60}},
      {"victory", 0.25, 48, {60, 64, 67, 72, 0, 72, 74, 76, 79, 0, 76, 0, 79, 79, 84, 0}},
      {"gameover", 0.6, 41, {65, 64, 62, 60, 58, 57, 55, 0}},
      {"statistics", 0.35, 50, {62, 66, 69, 66, 64, 67, 71, 67, 66, 69, 74, 69, 67, 66, 64, 0}},
      {"screenoff4", 0.15, 0, {84, 79, 76, 72, 67, 64, 60, 0}},
      {"credits", 0.55, 43, {67, 0, 71, 74, 72, 71, 67, 0, 64, 67, 69, 71, 67, 0, 62, 0}},
      {"upgradeparameters",
       0.3,
       52,
       {67, 71, 74, 79, 74, 71, 72, 76, 79, 84, 79, 76, 74, 0, 71, 0}},
  };
  return tracks;
}

Signal Music(const Track& track) {
  const double length = track.beatSeconds * double(track.melody.size());
  Signal out = Silence(length);
  for (size_t beat = 0; beat < track.melody.size(); ++beat) {
    const double at = track.beatSeconds * double(beat);
    if (track.melody[beat] != 0) {
      const double hz = Hertz(track.melody[beat]);
      AddTone(out, at, track.beatSeconds, hz, hz, 0.3, Shape::kSine, 3.0);
      AddTone(out, at, track.beatSeconds, 2 * hz, 2 * hz, 0.08, Shape::kSine, 5.0);
    }
    if (track.bass != 0 && beat % 4 == 0) {
      const double hz = Hertz(track.bass), bar = 4 * track.beatSeconds;
      AddTone(out, at, std::min(bar, length - at), hz, hz, 0.2, Shape::kSine, 0);
    }
  }
  return out;
}

struct VoiceLine {
  const char* name;  // as the dialog's voice file, with ".ogg"
  int syllables;
  double pitch;
};

// The sample dialog's lines (dat/common/lang/sample.dlg): speech-like syllables, a few
// harmonics of a wandering pitch.
constexpr VoiceLine kVoiceLines[] = {{"sample_ov_00.ogg", 9, 140.0},
                                     {"sample_bt_01.ogg", 11, 210.0}};

Signal Voice(const VoiceLine& line) {
  constexpr double kSyllable = 0.17;
  Noise noise;
  Signal out = Silence(kSyllable * (line.syllables + 1));
  for (int s = 0; s < line.syllables; ++s) {
    const double hz = line.pitch * (1.0 + 0.15 * noise.Next());
    for (int harmonic = 1; harmonic <= 4; ++harmonic)
      AddTone(out, kSyllable * s, kSyllable * 0.9, hz * harmonic, hz * harmonic * 0.95,
              0.3 / harmonic, Shape::kSine, 0);
  }
  return out;
}

std::vector<int16_t> Pcm(const Signal& signal) {
  std::vector<int16_t> out;
  out.reserve(signal.size());
  for (float v : signal) out.push_back(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)));
  return out;
}

// A mono 16-bit WAV file: "fmt " then "data".
std::string Wav(const Signal& signal) {
  std::vector<int16_t> pcm = Pcm(signal);
  Bytes data;
  for (int16_t v : pcm) data.U16(uint16_t(v));
  Bytes file;
  file.data = "RIFF";
  file.U32(uint32_t(36 + data.data.size()));
  file.data += "WAVEfmt ";
  file.U32(16).U16(1).U16(1).U32(kRate).U32(kRate * 2).U16(2).U16(16);
  file.data += "data";
  file.U32(uint32_t(data.data.size()));
  return file.data + data.data;
}

bool WriteOgg(const std::filesystem::path& path, const Signal& signal, float quality) {
  const std::string ogg = EncodeVorbis(1, kRate, Pcm(signal), quality);
  return !ogg.empty() && Write(path, ogg);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out;
  if (!OutputFolderArgument(argc, argv, &out)) return 2;
  bool ok = true;
  for (const Blip& b : kInterfaceSounds) {
    Signal s = Silence(b.seconds);
    AddTone(s, 0, b.seconds, b.fromHz, b.toHz, b.level, b.shape, b.decay);
    ok &= Write(out / "sounds" / (std::string(b.name) + ".wav"), Wav(s));
  }
  ok &= Write(out / "sounds" / "bell.wav", Wav(Bell()));
  ok &= Write(out / "sounds" / "fountain.wav", Wav(Fountain()));
  for (const Track& track : Tracks())
    ok &= WriteOgg(out / "voice" / (std::string(track.name) + ".ogg"), Music(track), kTrackQuality);
  for (const VoiceLine& line : kVoiceLines)
    ok &= WriteOgg(out / "voice" / line.name, Voice(line), kVoiceQuality);
  if (!ok) fprintf(stderr, "samplesound: cannot write into %s\n", out.c_str());
  return ok ? 0 : 1;
}
