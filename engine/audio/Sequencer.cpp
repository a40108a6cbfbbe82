/*
 * Turns step text into timed notes and renders parts made of such notes into one stereo loop.
 * Render() has RenderPart() make a mono buffer for each part, with notes, echo and ducking applied
 * in that order, then pans and sums the buffers. Ducking needs SetDuckBeats() to have run before
 * Render(); without an envelope a part's duck value has no effect.
 */
#include "engine/audio/Sequencer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/audio/ParallelFor.h"

namespace qv::synth {

namespace {
// "C4" → 60, "F#3" → 54, "Bb5" → 82; -1 when the text is not a note.
float ParseNote(std::string_view t) {
    if (t == "x") return 60;
    if (t.empty()) return -1;
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = char(std::toupper(static_cast<unsigned char>(t[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int semis = kSemis[letter - 'A'];
    size_t i = 1;
    // A 'b' means flat only after the letter, so "bb3" is B flat: 11 - 1 + 48 = 58.
    if (i < t.size() && (t[i] == '#' || t[i] == 'b')) semis += t[i++] == '#' ? 1 : -1;
    if (i >= t.size()) return -1;
    bool negative = t[i] == '-';
    if (negative) ++i;
    if (i >= t.size() || !std::isdigit(static_cast<unsigned char>(t[i]))) return -1;
    int octave = t[i] - '0';
    if (negative) octave = -octave;
    // Octave -1 starts at 0, so "C4" gives (4 + 1) * 12 + 0 = 60.
    return float((octave + 1) * 12 + semis);
}
}  // namespace

std::vector<SeqNote> ParseSteps(std::string_view steps, double stepBeats, double startBeat,
                                float velocity) {
    std::vector<SeqNote> out;
    std::vector<size_t> held;  // notes that a "-" would extend
    double beat = startBeat;
    size_t pos = 0;
    while (pos < steps.size()) {
        if (std::isspace(static_cast<unsigned char>(steps[pos]))) {
            ++pos;
            continue;
        }
        size_t end = pos;
        while (end < steps.size() && !std::isspace(static_cast<unsigned char>(steps[end]))) ++end;
        std::string_view tok = steps.substr(pos, end - pos);
        pos = end;
        if (tok == "-") {
            // Indices are kept because out may reallocate as it grows. With stepBeats 0.5, "C4 -
            // -" becomes one note of 1.5 beats. After a rest the list is empty, so "-" only lets
            // time pass.
            for (size_t i : held) out[i].beats += stepBeats;
        } else if (tok == "." || tok == "_") {
            held.clear();
        } else {
            held.clear();
            float accent = 1;
            if (tok == "X") {
                tok = "x";
                accent = 1.25f;
            }
            size_t start = 0;
            while (start <= tok.size()) {
                size_t plus = tok.find('+', start);
                if (plus == std::string_view::npos) plus = tok.size();
                float midi = ParseNote(tok.substr(start, plus - start));
                // Text that is not a note is dropped, but its step still takes up time, so later
                // notes keep their place.
                if (midi >= 0) {
                    held.push_back(out.size());
                    out.push_back({beat, stepBeats, midi, velocity * accent});
                }
                // When no '+' is left, plus equals tok.size(), so start moves past the end and the
                // loop stops.
                start = plus + 1;
            }
        }
        beat += stepBeats;
    }
    return out;
}

std::vector<SeqNote> Repeat(const std::vector<SeqNote>& notes, int times, double everyBeats) {
    std::vector<SeqNote> out;
    // A negative count is treated as zero, since it would turn into a huge size here.
    out.reserve(notes.size() * std::max(0, times));
    for (int k = 0; k < times; ++k)
        for (SeqNote n : notes) {
            n.beat += k * everyBeats;
            out.push_back(n);
        }
    return out;
}

// A tempo of at least 1 keeps secondsPerBeat() from dividing by zero; a negative length becomes an
// empty loop.
Sequencer::Sequencer(double bpm, double loopBeats)
    : bpm_(std::max(1.0, bpm)), loopBeats_(std::max(0.0, loopBeats)) {}

void Sequencer::SetDuckBeats(const std::vector<double>& beats, float recoverSeconds) {
    // How deep the dip is at each sample (1 right on a beat, recovering to 0):
    // the pumping of dance mixes.
    duckEnvelope_.assign(loopFrames(), 0.0f);
    if (duckEnvelope_.empty()) return;
    size_t recover = Frames(std::max(0.01f, recoverSeconds));
    for (double b : beats) {
        size_t at = Frames(b * secondsPerBeat());
        for (size_t i = 0; i < recover; ++i) {
            // Falls from 1 in a straight line and is squared below, so the dip eases off quickly:
            // halfway through, u is 0.5 and the depth 0.25.
            float u = 1.0f - float(i) / recover;
            // The modulo carries a dip near the loop's end over into its start. Taking the maximum
            // keeps overlapping dips from adding up beyond 1.
            float& e = duckEnvelope_[(at + i) % duckEnvelope_.size()];
            e = std::max(e, u * u);
        }
    }
}

Buffer Sequencer::RenderPart(const Part& part) const {
    Buffer out(loopFrames(), 0.0f);
    if (!part.instrument || out.empty()) return out;
    // Repeated notes are rendered once: the same hit or chord recurs all through a loop.
    std::map<std::tuple<float, size_t, float>, Buffer> cache;
    const double spb = secondsPerBeat();
    for (const SeqNote& n : part.notes) {
        size_t heldFrames = Frames(n.beats * spb);
        // The key uses the length in frames, the same value the instrument receives. Reuse relies
        // on an instrument giving the same samples for the same arguments.
        auto key = std::make_tuple(n.midi, heldFrames, n.velocity);
        auto it = cache.find(key);
        if (it == cache.end())
            it = cache
                     .emplace(key, part.instrument(MidiToHz(n.midi), float(heldFrames) / kRate,
                                                   n.velocity))
                     .first;
        MixWrapped(out, it->second, Frames(n.beat * spb));
    }
    if (part.echoBeats > 0 && part.echoWet > 0)
        Echo(out, float(part.echoBeats * spb), part.echoFeedback, part.echoWet, true);
    // Ducking comes after the echo so that the repeats dip too. A duck of 0.5 halves the level
    // right on a beat.
    if (part.duck > 0 && !duckEnvelope_.empty()) {
        for (size_t i = 0; i < out.size(); ++i) out[i] *= 1.0f - part.duck * duckEnvelope_[i];
    }
    return out;
}

std::vector<float> Sequencer::Render() const {
    size_t n = loopFrames();
    std::vector<float> stereo(n * 2, 0.0f);
    // Parts render in parallel a batch at a time (bounding memory) and are
    // summed in part order, so the result never depends on the core count.
    const size_t batch = 4;
    for (size_t first = 0; first < parts_.size(); first += batch) {
        size_t count = std::min(batch, parts_.size() - first);
        std::vector<Buffer> mono(count);
        // Each job writes only its own mono slot, so no lock is needed.
        ParallelFor(count, [&](size_t i) { mono[i] = RenderPart(parts_[first + i]); });
        for (size_t i = 0; i < count; ++i) {
            const Part& part = parts_[first + i];
            // Constant-power pan.
            float angle = (std::clamp(part.pan, -1.0f, 1.0f) + 1.0f) * 0.25f * kPi;
            // The factor of √2 makes the centre neutral: pan 0 gives an angle of π/4 and 0.7071 *
            // 1.4142 = 1 on both sides. Hard left gives 1.414 and 0.
            float gl = std::cos(angle) * part.gain * 1.41421356f;
            float gr = std::sin(angle) * part.gain * 1.41421356f;
            const float* in = mono[i].data();
            for (size_t f = 0; f < n; ++f) {
                stereo[2 * f] += in[f] * gl;
                stereo[2 * f + 1] += in[f] * gr;
            }
        }
    }
    return stereo;
}

}  // namespace qv::synth
