/*
 * Holds the two tunes as text patterns and renders them to sample loops. Helpers turn the step
 * strings into lists of SeqNote, and these go to a Sequencer as parts, each with its instrument
 * function and mix settings. Most lines are written at a sixteenth per step, so a bar takes 16
 * tokens; a token too many or too few in a joined string shifts the bars after it. Both tunes
 * follow the same order: add the parts, set the duck beats, then render.
 */
#include "content/audio/Music.h"

#include <string>

#include "content/audio/Instruments.h"
#include "engine/audio/Sequencer.h"

namespace qv::sound {

using namespace synth;

namespace {
constexpr double kStep = 0.25;  // a sixteenth note, in beats
// Beats per bar, so 16 steps of kStep fill one. At 126 beats a minute a bar lasts about 1.9 s.
constexpr double kBar = 4;

// Joins the patterns of successive bars into one line.
std::string Bars(std::initializer_list<const char*> bars) {
    // The space after each bar keeps its last token apart from the first of the next; without it
    // ". " and "F5" could run together as ".F5".
    std::string s;
    for (const char* b : bars) {
        s += b;
        s += ' ';
    }
    return s;
}

// A bass line: the same rhythm over one root per bar, the rhythm written with
// C4 for the root and C5 for the octave above.
std::vector<SeqNote> BassLine(const char* rhythm, std::initializer_list<float> roots) {
    std::vector<SeqNote> out;
    // The rhythm is parsed once, then copied for each root and moved along by one bar.
    std::vector<SeqNote> bar = ParseSteps(rhythm, kStep);
    double start = 0;
    for (float root : roots) {
        // Taken by value because the beat and pitch are overwritten below, while the parsed bar
        // must stay intact for the next root.
        for (SeqNote n : bar) {
            n.beat += start;
            // Any pitch above 60 (C4) means the octave and anything else the root, so the rhythm
            // can pick just these two. With root 45, C4 gives 45 and C5 gives 57.
            n.midi = root + (n.midi > 60 ? 12 : 0);
            out.push_back(n);
        }
        start += kBar;
    }
    return out;
}

// The same chord on a rhythm, one chord per bar.
std::vector<SeqNote> ChordLine(const char* rhythm, std::initializer_list<const char*> chords) {
    std::vector<SeqNote> out;
    double start = 0;
    for (const char* chord : chords) {
        std::string steps(rhythm);
        // Puts the chord in place of each x, so ". x" with "A3+C4+E4" becomes ". A3+C4+E4"; rests
        // and holds stay. The search restarts from the front each time, so a chord name containing
        // a lowercase x would loop forever.
        for (size_t p; (p = steps.find('x')) != std::string::npos;) steps.replace(p, 1, chord);
        for (const SeqNote& n : ParseSteps(steps, kStep, start)) out.push_back(n);
        start += kBar;
    }
    return out;
}

std::vector<SeqNote> Drum(const std::string& steps, float velocity = 1) {
    return ParseSteps(steps, kStep, 0, velocity);
}
}  // namespace

std::vector<float> RunTheme() {
    // The loop is 16 bars of 4 beats, 64 beats or about 30.5 s. The bar numbers below count from
    // 0.
    Sequencer seq(kThemeBpm, kThemeBars * kBar);

    // Form: A (Am F C G) twice, then B (F G Am Am, F G C E) lifting back into A.
    const char* kickBar = "X . . . x . . . X . . . x . . .";
    // Two added hits lead out of bars 7 and 15, the last of each half.
    const char* kickFill = "X . . . x . . . X . . . x . x x";
    std::string kicks;
    for (int bar = 0; bar < kThemeBars; ++bar)
        kicks += std::string(bar == 7 || bar == 15 ? kickFill : kickBar) + " ";
    seq.AddPart({Kick, Drum(kicks), 0.85f, 0.0f});

    std::string snares;
    for (int bar = 0; bar < kThemeBars; ++bar)
        snares += bar == 15 ? ". . . . x . . . . . . . x x X X "
                            : (bar == 7 ? ". . . . x . . . . . . . x . x x "
                                        : ". . . . x . . . . . . . x . . . ");
    seq.AddPart({Snare, Drum(snares), 1.1f, 0.05f});

    // The first half has hats on the off-beats alone; the second runs in sixteenths, which lifts
    // the B part.
    std::string hats;
    for (int bar = 0; bar < kThemeBars; ++bar)
        hats += bar < 8 ? ". . x . . . x . . . x . . . x . " : "x x X x x x X x x x X x x x X x ";
    seq.AddPart({ClosedHat, Drum(hats, 0.8f), 0.7f, 0.3f});
    // The open hat falls on step 14, beat 3.5 of a bar, and the one-bar pattern is laid down once
    // per bar.
    seq.AddPart(
        {OpenHat,
         Repeat(ParseSteps(". . . . . . . . . . . . . . x .", kStep, 0, 0.6f), kThemeBars, kBar),
         0.45f, 0.3f});
    // Crashes open both halves of the tune.
    seq.AddPart({Crash, Repeat(Drum("x"), 2, 8 * kBar), 0.6f, -0.1f});
    // Starts at beat 62 and steps down in half beats, so the last tom at 63.5 leads into the loop
    // point at 64.
    seq.AddPart({Tom, ParseSteps("G3 . E3 . C3 . A2 .", kStep, 15 * kBar + 2), 0.7f, -0.15f});

    // One root per bar as MIDI numbers, so the list needs as many entries as the theme has bars.
    const char* bassRhythm = "C4 . C5 . C4 . C5 C4 . C4 C5 . C4 . C5 .";
    seq.AddPart({SynthBass,
                 BassLine(bassRhythm, {45, 41, 48, 43, 45, 41, 48, 43,  // Am F C G, twice
                                       41, 43, 45, 45, 41, 43, 48, 40}),
                 0.9f, 0.0f, 0, 0, 0, 0.35f});

    const char* stabRhythm = ". . x . . . x . . . x . . x - .";
    seq.AddPart({ChordStab,
                 ChordLine(stabRhythm,
                           {"A3+C4+E4", "A3+C4+F4", "G3+C4+E4", "G3+B3+D4", "A3+C4+E4", "A3+C4+F4",
                            "G3+C4+E4", "G3+B3+D4", "A3+C4+F4", "B3+D4+G4", "C4+E4+A4", "C4+E4+A4",
                            "A3+C4+F4", "B3+D4+G4", "C4+E4+G4", "B3+E4+G#4"}),
                 0.75f, -0.25f, 0, 0, 0, 0.55f});

    // A held pad only under the B part, so the lift is heard.
    // (The pad voice doubles each note an octave up by itself.)
    std::vector<SeqNote> pad = ChordLine("x - - - - - - - - - - - - - - -",
                                         {"F3+A3+C4", "G3+B3+D4", "A3+C4+E4", "A3+C4+E4",
                                          "F3+A3+C4", "G3+B3+D4", "G3+C4+E4", "G#3+B3+E4"});
    // ChordLine starts counting at beat 0, so the eight chords are moved by 32 beats onto bars 8
    // to 15.
    for (SeqNote& n : pad) n.beat += 8 * kBar;
    seq.AddPart({Pad, pad, 0.8f, 0.25f, 0, 0, 0, 0.5f});

    std::string lead = Bars({
        "A4 . C5 . E5 - - . D5 . C5 . D5 - E5 .",
        "F5 - - . E5 . C5 . A4 - - . C5 . . .",
        "G4 . C5 . E5 - - . G5 . E5 . D5 - C5 .",
        "D5 - - . B4 . G4 . B4 - D5 - G5 - - .",
        "A4 . C5 . E5 - - . D5 . C5 . D5 - E5 .",
        "F5 - - . E5 . C5 . A4 - - . C5 . D5 .",
        "E5 . G5 . C6 - - . B5 . G5 . E5 - C5 .",
        "D5 - - . B4 . D5 . E5 - - - - - . .",
        "A5 - - . G5 . F5 . G5 - - . A5 . C6 .",
        "B5 - - . A5 . G5 . D5 - - . G5 . B5 .",
        "C6 - - . B5 . A5 . E5 - - . A5 . C6 .",
        "E6 - - - D6 - C6 - B5 - A5 - G5 - E5 -",
        "A5 - - . G5 . F5 . G5 - - . A5 . C6 .",
        "D6 - - . C6 . B5 . G5 - - . B5 . D6 .",
        "E6 - - . D6 . C6 . G5 - - . C6 . E6 .",
        "G#5 - - . B5 . E6 - - - D6 . B5 . G#5 .",
    });
    seq.AddPart({Lead, ParseSteps(lead, kStep), 0.85f, 0.1f, 0.75f, 0.3f, 0.22f});

    // A sparkling arpeggio over the chords of B.
    std::string arp = Bars({
        "F5 A5 C6 F6 C6 A5 F5 A5",
        "G5 B5 D6 G6 D6 B5 G5 B5",
        "A5 C6 E6 A6 E6 C6 A5 C6",
        "A5 C6 E6 A6 E6 C6 A5 C6",
        "F5 A5 C6 F6 C6 A5 F5 A5",
        "G5 B5 D6 G6 D6 B5 G5 B5",
        "G5 C6 E6 G6 E6 C6 G5 C6",
        "G#5 B5 E6 G#6 E6 B5 G#5 B5",
    });
    // Steps are eighths here, so eight tokens fill a bar, and the line begins with bar 8.
    std::vector<SeqNote> arpNotes = ParseSteps(arp, 2 * kStep, 8 * kBar);
    // The line has no rests or chords, so the index is also the step: even notes fall on the beat
    // and are louder.
    for (size_t i = 0; i < arpNotes.size(); ++i) arpNotes[i].velocity = i % 2 ? 0.7f : 0.9f;
    seq.AddPart({Pluck, arpNotes, 0.65f, -0.35f, 0.5f, 0.3f, 0.2f});

    // Duck points sit on all 64 beats, matching the kick's steps 0, 4, 8 and 12. The extra kicks
    // of the fill bars get none.
    seq.SetDuckBeats(
        [&] {
            std::vector<double> beats;
            for (int b = 0; b < kThemeBars * 4; ++b) beats.push_back(b);
            return beats;
        }(),
        0.22f);

    return seq.Render();
}

// Eight bars at 150 beats a minute make a loop of 12.8 s, assembled the same way as the run's
// theme.
std::vector<float> BonusRoadTheme() {
    Sequencer seq(kBonusBpm, kBonusBars * kBar);

    std::string kicks, snares, hats, chip;
    // The four strings grow bar by bar together; the last bar swaps in a kick and a snare fill to
    // lead back to the start.
    for (int bar = 0; bar < kBonusBars; ++bar) {
        kicks += bar == 7 ? "X . . . x . . . X . x . X x X x " : "X . . . x . . . X . . . x . x . ";
        snares +=
            bar == 7 ? ". . . . X . . . . . . . X x X X " : ". . . . X . . . . . . . X . . . ";
        hats += "x x X x x x X x x x X x x x X x ";
        // Two noise hits close each bar, and the lower second note makes the second hit duller.
        chip += ". . . . . . . . . . . . . . C7 C6 ";
    }
    seq.AddPart({Kick, Drum(kicks), 0.85f, 0.0f});
    seq.AddPart({Snare, Drum(snares), 1.0f, 0.0f});
    seq.AddPart({ClosedHat, Drum(hats, 0.7f), 0.6f, -0.3f});
    seq.AddPart({ChipDrum, ParseSteps(chip, kStep), 0.35f, 0.35f});
    seq.AddPart({Crash, Drum("x"), 0.55f, 0.0f});

    // D A Bm G, twice; the second time the lead climbs.
    const char* bassRhythm = "C4 . C4 C5 C4 . C4 C5 C4 . C4 C5 C4 C5 C4 C5";
    // The eighth bar has root 45 (A) where the fourth has 43 (G), as the arpeggio's last bar also
    // does, so the loop falls back to D from its dominant.
    seq.AddPart({ChipBass, BassLine(bassRhythm, {38, 45, 47, 43, 38, 45, 47, 45}), 0.75f, 0.0f});

    // Sixteenth arpeggios over each chord: the bonus road's sparkle.
    std::string arp = Bars({
        "D5 F#5 A5 D6 A5 F#5 D5 F#5 A5 D6 F#6 D6 A5 F#5 A5 D6",
        "C#5 E5 A5 C#6 A5 E5 C#5 E5 A5 C#6 E6 C#6 A5 E5 A5 C#6",
        "D5 F#5 B5 D6 B5 F#5 D5 F#5 B5 D6 F#6 D6 B5 F#5 B5 D6",
        "D5 G5 B5 D6 B5 G5 D5 G5 B5 D6 G6 D6 B5 G5 B5 D6",
        "D5 F#5 A5 D6 A5 F#5 D5 F#5 A5 D6 F#6 D6 A5 F#5 A5 D6",
        "C#5 E5 A5 C#6 A5 E5 C#5 E5 A5 C#6 E6 C#6 A5 E5 A5 C#6",
        "D5 F#5 B5 D6 B5 F#5 D5 F#5 B5 D6 F#6 D6 B5 F#5 B5 D6",
        "C#5 E5 A5 C#6 A5 E5 C#5 E5 A5 C#6 E6 C#6 A5 E5 C#5 E5",
    });
    seq.AddPart({ChipArp, ParseSteps(arp, kStep, 0, 0.8f), 0.8f, 0.35f, 0.75f, 0.25f, 0.18f, 0.3f});

    std::string lead = Bars({
        "F#5 - A5 - D6 - - - C#6 - A5 - F#5 - A5 -",
        "E5 - A5 - C#6 - - - B5 - A5 - E5 - - -",
        "F#5 - B5 - D6 - - - C#6 - B5 - F#5 - B5 -",
        "G5 - B5 - D6 - - - E6 - D6 - B5 - - -",
        "A5 - D6 - F#6 - - - E6 - D6 - A5 - D6 -",
        "C#6 - E6 - A6 - - - F#6 - E6 - C#6 - - -",
        "D6 - C#6 - B5 - F#5 - B5 - C#6 - D6 - F#6 -",
        "E6 - - - F#6 - - - E6 - C#6 - A5 - C#6 -",
    });
    // The lead starts with F#5 and climbs to A6 in the sixth bar, above the arpeggio's top note,
    // G6.
    seq.AddPart({ChipLead, ParseSteps(lead, kStep), 0.9f, -0.1f, 0.5f, 0.25f, 0.2f});

    seq.SetDuckBeats(
        [&] {
            std::vector<double> beats;
            for (int b = 0; b < kBonusBars * 4; ++b) beats.push_back(b);
            return beats;
        }(),
        0.15f);

    return seq.Render();
}

}  // namespace qv::sound
