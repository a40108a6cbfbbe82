#pragma once
// A small pattern sequencer for music made in code. Parts are an instrument
// plus timed notes; the loop renders to interleaved stereo, and whatever rings
// past the loop's end wraps to its start so the music loops without a seam.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/audio/Synth.h"

namespace qv::synth {

struct SeqNote {
    double beat = 0;   // start, in beats from the loop start
    double beats = 1;  // held length
    float midi = 60;
    float velocity = 1;
};

// Renders one note: frequency, held seconds and velocity → mono samples
// (which may ring on past the held time).
using Instrument = std::function<Buffer(float hz, float seconds, float velocity)>;

// Steps separated by spaces, each `stepBeats` long: a note ("C4", "F#3",
// "Bb5"), several at once ("C4+E4+G4"), "x" (middle C, for drums), "X" (the
// same, accented), "-" to hold the previous step's notes, "." or "_" a rest.
std::vector<SeqNote> ParseSteps(std::string_view steps, double stepBeats, double startBeat = 0,
                                float velocity = 1);
// The same pattern repeated `times`, each copy `everyBeats` later.
std::vector<SeqNote> Repeat(const std::vector<SeqNote>& notes, int times, double everyBeats);

struct Part {
    Instrument instrument;
    std::vector<SeqNote> notes;
    float gain = 1;
    float pan = 0;  // -1 left … +1 right
    float echoBeats = 0, echoFeedback = 0, echoWet = 0;
    float duck = 0;  // how far the sidechain pulls this part down on each duck beat
};

class Sequencer {
public:
    Sequencer(double bpm, double loopBeats);

    double secondsPerBeat() const { return 60.0 / bpm_; }
    double seconds() const { return loopBeats_ * secondsPerBeat(); }
    size_t loopFrames() const { return Frames(seconds()); }

    void AddPart(Part part) { parts_.push_back(std::move(part)); }
    // Beats at which ducked parts dip (usually the kick), and how fast they recover.
    void SetDuckBeats(const std::vector<double>& beats, float recoverSeconds);

    // Interleaved stereo, exactly loopFrames() frames.
    std::vector<float> Render() const;

private:
    Buffer RenderPart(const Part& part) const;

    double bpm_, loopBeats_;
    std::vector<Part> parts_;
    Buffer duckEnvelope_;
};

}  // namespace qv::synth
