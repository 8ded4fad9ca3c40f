/*
 * Renders the built-in tunes from compact tables into stereo WAVE files and saves a cover picture
 * beside them. RenderTune walks through a tune bar by bar while three helpers add chords, bass and
 * drums to one mix buffer; the parsed melodies are then laid over the bars, and the echo and room
 * come last. Chord and melody pitches are scale degrees counted from the tonic, so changing nTonic
 * moves a whole tune. WriteDemoSongs renders in parallel but writes the files one after another.
 */
#include "tools/assetgen/demosongs.h"
#include "tools/assetgen/pictures.h"

#include "tools/assetgen/synth.h"
#include "tools/assetgen/wavefile.h"

#include <QFile>
#include <QStringList>

#include <cstdio>
#include <future>
#include <vector>

namespace {

// Sizes the mix and also goes into the encoded file; the two have to agree, or the tunes would
// play at the wrong speed and pitch.
constexpr int kRate = 44100;

// Selects the pattern in the drum, bass and chord helpers, and also decides on the echo and the
// closing drums. Night places its drums at fixed positions up to beat 3.5 and so needs four beats
// in a bar; Waltz is written for three.
enum class EGroove
{
    Pop,
    Night,
    Disco,
    Waltz
};

// Each melody has to fill exactly four bars, which is 16 beats in four-four time and 12 in the
// waltz. The phrases start at fixed bars, so a longer melody would run into the next phrase and a
// shorter one would leave a hole.
struct CTune
{
    // Also becomes the file name, so it may hold only characters that are allowed there.
    const char* szTitle;
    double fBpm;
    int nTonic; // MIDI note of the key's tonic, in the melody's lower octave
    bool bMinor;
    int nBeatsPerBar;
    EGroove groove;
    EVoice lead;
    // Chords by scale degree, one per bar, for the A and B phrases (four bars each).
    int chordsA[4];
    int chordsB[4];
    // Melodies: scale degree (1-7), ' for an octave up, , for an octave down, / beats; r rests.
    const char* szMelodyA;
    const char* szMelodyB;
};

const CTune kTunes[] = {
    {"Tavoro Sunrise",
     120,
     67,
     false,
     4,
     EGroove::Pop,
     EVoice::Bell,
     {1, 5, 6, 4},
     {6, 4, 1, 5},
     "5/1 3/0.5 5/0.5 1'/1.5 7/0.5 2'/1 7/1 5/1.5 r/0.5 6/1 1'/0.5 6/0.5 3'/1.5 2'/0.5 "
     "1'/1 6/1 4/0.5 5/0.5 6/1",
     "3'/1.5 2'/0.5 1'/1 6/1 1'/1.5 7/0.5 6/1 4/1 5/1 1'/1 3'/1 2'/0.5 1'/0.5 2'/3 r/1"},
    {"Midnight Dial",
     112,
     57,
     true,
     4,
     EGroove::Night,
     EVoice::Lead,
     {1, 6, 3, 7},
     {4, 1, 6, 5},
     "5/1 1'/1 3'/1.5 2'/0.5 1'/1.5 6/0.5 1'/1 3'/1 5'/1.5 4'/0.5 3'/1 2'/1 2'/1 7/1 5/2",
     "4'/1 3'/0.5 4'/0.5 6'/2 5'/1.5 3'/0.5 1'/2 3'/1 4'/1 3'/1 1'/1 2'/1.5 7/0.5 5/2"},
    {"Blue Dance Floor",
     122,
     60,
     false,
     4,
     EGroove::Disco,
     EVoice::Lead,
     {2, 5, 1, 6},
     {4, 3, 2, 5},
     "2'/0.5 2'/0.5 r/0.5 1'/0.5 6/1 4/1 5/0.5 7/0.5 2'/1 4'/1 2'/1 3'/1.5 1'/0.5 5/1 1'/1 "
     "6/0.5 1'/0.5 3'/1 2'/1.5 r/0.5",
     "6'/1 5'/0.5 4'/0.5 3'/1 1'/1 5'/1 3'/1 7/1.5 r/0.5 4'/0.5 3'/0.5 2'/0.5 1'/0.5 2'/1 6/1 "
     "7/1 2'/1 5'/2"},
    {"Jukebox Lullaby",
     96,
     65,
     false,
     3,
     EGroove::Waltz,
     EVoice::Bell,
     {1, 6, 4, 5},
     {4, 1, 2, 5},
     "3/1 4/1 5/1 6/2 5/1 4/1 6/1 1'/1 7/2 r/1",
     "1'/1.5 7/0.5 6/1 5/2 3/1 4/1 5/1 6/1 5/3"},
};

// Degrees count from 1, and those past 7 carry on into the next octave, which lets Triad add 2 and
// 4 without wrapping: degree 9 in major gives 12 + 2 = 14 semitones. Degree 0 is not allowed,
// since its index would be -1.
int ScaleStep(bool bMinor, int degree)
{
    static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int octave = (degree - 1) / 7;
    const int index = (degree - 1) % 7;
    return 12 * octave + (bMinor ? minor[index] : major[index]);
}

// The triad on a scale degree, as MIDI notes from the tonic given.
std::vector<int> Triad(const CTune& tune, int degree, int tonic)
{
    // The notes are in rising order from the root. Degree 5 in major on tonic 55 gives 62, 66 and
    // 69.
    return {tonic + ScaleStep(tune.bMinor, degree), tonic + ScaleStep(tune.bMinor, degree + 2),
            tonic + ScaleStep(tune.bMinor, degree + 4)};
}

struct CMelodyNote
{
    // Both count in beats from the start of the phrase; they become seconds only when the melody
    // is played into the mix.
    double fBeat, fLength;
    int nMidi; // negative for a rest
};

// A note starts where the lengths before it add up to, so a rest still takes its time although it
// makes no sound. With tonic 67 in major, "1'/1.5" becomes MIDI note 67 + 0 + 12 = 79, held for
// one and a half beats.
std::vector<CMelodyNote> ParseMelody(const CTune& tune, const char* szText)
{
    std::vector<CMelodyNote> notes;
    double beat = 0;
    for (const QString& token : QString::fromLatin1(szText).split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = token.split('/');
        const double length = parts.value(1).toDouble();
        QString pitch = parts.value(0);
        int midi = -1;
        if (pitch != QLatin1String("r")) {
            const int octave = pitch.count('\'') - pitch.count(',');
            // The octave marks have to go before toInt, which would otherwise fail and return 0, a
            // degree ScaleStep cannot take.
            pitch.remove('\'').remove(',');
            midi = tune.nTonic + ScaleStep(tune.bMinor, pitch.toInt()) + 12 * octave;
        }
        notes.push_back({beat, length, midi});
        beat += length;
    }
    return notes;
}

// barStart is in seconds, while the patterns below are written in beats counted from 0; the lambda
// turns one into the other.
void AddDrumsForBar(CMixBuffer& mix, const CTune& tune, double barStart, double beatSec, bool bFill)
{
    const int beats = tune.nBeatsPerBar;
    auto at = [&](double b) { return barStart + b * beatSec; };
    switch (tune.groove) {
    case EGroove::Pop:
        for (int b = 0; b < beats; ++b) {
            mix.AddDrum(b % 2 == 0 ? EDrum::Kick : EDrum::Snare, at(b), b % 2 == 0 ? 0.8 : 0.5);
            mix.AddDrum(EDrum::Hat, at(b), 0.25, 0.35);
            mix.AddDrum(EDrum::Hat, at(b + 0.5), 0.18, 0.35);
        }
        // An extra, softer kick halfway between the third and fourth beats pushes the bar along.
        mix.AddDrum(EDrum::Kick, at(2.5), 0.5);
        break;
    case EGroove::Night:
        mix.AddDrum(EDrum::Kick, at(0), 0.75);
        mix.AddDrum(EDrum::Kick, at(1.5), 0.55);
        mix.AddDrum(EDrum::Kick, at(2.75), 0.5);
        mix.AddDrum(EDrum::Snare, at(1), 0.45);
        mix.AddDrum(EDrum::Snare, at(3), 0.45);
        // Eight half-beat strokes, with the ones on the beat louder than those in between.
        for (int h = 0; h < 8; ++h)
            mix.AddDrum(EDrum::Hat, at(h * 0.5), h % 2 ? 0.12 : 0.2, 0.4);
        break;
    case EGroove::Disco:
        for (int b = 0; b < beats; ++b) {
            mix.AddDrum(EDrum::Kick, at(b), 0.8);
            mix.AddDrum(EDrum::OpenHat, at(b + 0.5), 0.25, 0.35);
            mix.AddDrum(EDrum::Hat, at(b), 0.14, 0.35);
            if (b % 2 == 1)
                mix.AddDrum(EDrum::Clap, at(b), 0.55, -0.1);
        }
        break;
    case EGroove::Waltz:
        mix.AddDrum(EDrum::Kick, at(0), 0.55);
        mix.AddDrum(EDrum::Hat, at(1), 0.16, 0.3);
        mix.AddDrum(EDrum::Hat, at(2), 0.16, 0.3);
        break;
    }
    // The fill is laid over the normal pattern on the last beat. In a four-beat bar it strikes at
    // 3, 3.25, 3.5 and 3.75 with gains rising from 0.3 to 0.54.
    if (bFill && tune.groove != EGroove::Waltz) {
        for (int k = 0; k < 4; ++k)
            mix.AddDrum(EDrum::Snare, at(beats - 1 + k * 0.25), 0.3 + 0.08 * k);
    }
}

// Takes the root as a MIDI note that is already in the bass range, and the note lengths as
// fractions of a beat so that they follow the tempo.
void AddBassForBar(CMixBuffer& mix, const CTune& tune, int root, double barStart, double beatSec)
{
    const double b = beatSec;
    const int fifth = root + 7;
    switch (tune.groove) {
    case EGroove::Pop:
        mix.AddNote(EVoice::Bass, barStart, b * 1.4, root, 0.55);
        mix.AddNote(EVoice::Bass, barStart + 1.5 * b, b * 0.4, root, 0.4);
        mix.AddNote(EVoice::Bass, barStart + 2 * b, b * 1.4, fifth - 12 < root ? fifth : fifth - 12,
                    0.5);
        mix.AddNote(EVoice::Bass, barStart + 3.5 * b, b * 0.4, root + 12, 0.35);
        break;
    case EGroove::Night:
        // These notes start at 0, 1.5 and 2.75, the same places as the kick drum of this groove;
        // move one and the other has to follow.
        mix.AddNote(EVoice::Bass, barStart, b * 1.3, root, 0.6);
        mix.AddNote(EVoice::Bass, barStart + 1.5 * b, b * 1.0, root, 0.45);
        mix.AddNote(EVoice::Bass, barStart + 2.75 * b, b * 1.1, root + 12, 0.4);
        break;
    case EGroove::Disco:
        // Jumps between the root and its octave every half beat. Sounding for only 0.35 of a beat
        // leaves a gap that keeps the notes apart.
        for (int k = 0; k < 8; ++k)
            mix.AddNote(EVoice::Bass, barStart + k * 0.5 * b, b * 0.35, k % 2 ? root + 12 : root,
                        0.5);
        break;
    case EGroove::Waltz:
        mix.AddNote(EVoice::Bass, barStart, b * 0.9, root, 0.55);
        break;
    }
}

// A quiet pad holds the chord under nearly the whole bar, and the groove adds its own moving
// figure on top. The pad and the arpeggio count on a chord of three notes.
void AddChordForBar(CMixBuffer& mix, const CTune& tune, const std::vector<int>& chord,
                    double barStart, double beatSec)
{
    const double barSec = tune.nBeatsPerBar * beatSec;
    for (size_t k = 0; k < chord.size(); ++k)
        mix.AddNote(EVoice::Pad, barStart, barSec * 0.95, chord[k], 0.09,
                    k == 0   ? -0.5
                    : k == 1 ? 0.5
                             : 0.0);
    switch (tune.groove) {
    case EGroove::Pop:
    case EGroove::Night:
        // A gentle picked arpeggio across the bar.
        for (int s = 0; s < tune.nBeatsPerBar * 2; ++s) {
            // Walks up the three chord notes, then up the same three an octave higher, and starts
            // over. The eight steps of a four-beat bar play notes 0, 1, 2, then 0, 1, 2 raised by
            // 12, then 0 and 1.
            const int note = chord[size_t(s % 3)] + (s % 6 >= 3 ? 12 : 0);
            mix.AddNote(EVoice::Pluck, barStart + s * 0.5 * beatSec, 0.4 * beatSec, note,
                        tune.groove == EGroove::Night ? 0.1 : 0.13, -0.45);
        }
        break;
    case EGroove::Disco:
        // Off-beat organ stabs.
        for (int b = 0; b < tune.nBeatsPerBar; ++b) {
            for (int note : chord)
                mix.AddNote(EVoice::Organ, barStart + (b + 0.5) * beatSec, 0.25 * beatSec, note,
                            0.08, -0.3);
        }
        break;
    case EGroove::Waltz:
        // Oom-pah-pah: the chord on the second and third beat, like a music box.
        for (int b = 1; b < 3; ++b) {
            for (int note : chord)
                mix.AddNote(EVoice::Pluck, barStart + b * beatSec, 0.6 * beatSec, note + 12, 0.08,
                            -0.3);
        }
        break;
    }
}

std::vector<float> RenderTune(const CTune& tune)
{
    const double beatSec = 60.0 / tune.fBpm;
    const double barSec = beatSec * tune.nBeatsPerBar;
    // Intro bar, A, B, A again, then one bar on the home chord and time for it to ring.
    const int bars = 1 + 4 + 4 + 4 + 1;
    // At 120 beats a minute a bar lasts 2 s, so 14 bars and the extra time make 30 s. The closing
    // pad starts at 26 s and lasts 3 s, which still fits.
    const double total = bars * barSec + 2.0;
    CMixBuffer mix(kRate, 2, size_t(total * kRate));

    const std::vector<CMelodyNote> melodyA = ParseMelody(tune, tune.szMelodyA);
    const std::vector<CMelodyNote> melodyB = ParseMelody(tune, tune.szMelodyB);
    for (int bar = 0; bar < bars; ++bar) {
        const double start = bar * barSec;
        // The home chord stays in force for the first and last bars, which no phrase covers. The
        // ranges below have to match the bars at which playMelody starts the phrases: 1, 5 and 9.
        int degree = 1;
        if (bar >= 1 && bar <= 4)
            degree = tune.chordsA[bar - 1];
        else if (bar >= 5 && bar <= 8)
            degree = tune.chordsB[bar - 5];
        else if (bar >= 9 && bar <= 12)
            degree = tune.chordsA[bar - 9];
        // Chords are built one octave below the melody's tonic and the bass two, so the parts stay
        // out of each other's way: tonic 67 gives 55 and 43.
        const std::vector<int> chord = Triad(tune, degree, tune.nTonic - 12);
        const int root = tune.nTonic - 24 + ScaleStep(tune.bMinor, degree) % 12;
        if (bar < bars - 1) {
            AddChordForBar(mix, tune, chord, start, beatSec);
            AddBassForBar(mix, tune, root, start, beatSec);
            // Bars 4 and 12 end the two A phrases, so the fills lead into the B phrase and into
            // the closing chord.
            AddDrumsForBar(mix, tune, start, beatSec, bar == 4 || bar == 12);
        } else {
            // The last chord rings out over a crash.
            for (int note : chord)
                mix.AddNote(EVoice::Pad, start, barSec * 1.5, note, 0.1);
            mix.AddNote(EVoice::Bass, start, barSec * 1.2, root, 0.55);
            mix.AddNote(tune.lead, start, barSec * 1.2, tune.nTonic + 12, 0.3);
            if (tune.groove != EGroove::Waltz) {
                mix.AddDrum(EDrum::Kick, start, 0.8);
                mix.AddDrum(EDrum::Crash, start, 0.45, 0.2);
            }
        }
    }
    // Works out times from the phrase's first bar. Notes sound for 92% of their length, so a
    // repeated pitch is heard as two notes, and shift moves the phrase by semitones.
    auto playMelody = [&](const std::vector<CMelodyNote>& notes, int bar, double gain, int shift) {
        for (const CMelodyNote& n : notes) {
            if (n.nMidi >= 0)
                mix.AddNote(tune.lead, bar * barSec + n.fBeat * beatSec, n.fLength * beatSec * 0.92,
                            n.nMidi + shift, gain, 0.05);
        }
    };
    playMelody(melodyA, 1, 0.32, 0);
    playMelody(melodyB, 5, 0.32, 0);
    playMelody(melodyA, 9, 0.32, 0);
    // The repeat gets a quiet bell an octave up, so it is not a plain copy.
    playMelody(melodyA, 9, 0.1, 12);

    // The delay is three quarters of a beat, about 0.4 s at 112 beats a minute, so the repeats
    // stay in time with the tune.
    if (tune.groove == EGroove::Night || tune.groove == EGroove::Disco)
        mix.AddEcho(beatSec * 0.75, 0.35, 0.22);
    mix.AddRoom(0.18);
    return mix.Finish(0.85f, 2.0);
}

} // namespace

// The folder has to exist already. After the first failure no further song and no cover is
// written, but files finished before it stay in place.
bool WriteDemoSongs(const QString& szFolder)
{
    // The tunes share nothing while they are rendered, so each gets a thread of its own; the
    // files are written here, in order, once all of them are ready.
    std::vector<std::future<QByteArray>> rendered;
    for (const CTune& tune : kTunes) {
        // The async policy makes sure a thread is started instead of the work being put off until
        // get. Capturing the tune by reference works because kTunes lives as long as the program.
        rendered.push_back(std::async(std::launch::async,
                                      [&tune] { return EncodeWave(RenderTune(tune), 2, kRate); }));
    }
    bool bWritten = true;
    for (size_t k = 0; k < rendered.size(); ++k) {
        // Collected even after a failure, so every thread has finished its work by the end of the
        // loop. Results sit in table order, which is why k also finds the title.
        const QByteArray bytes = rendered[k].get();
        if (!bWritten)
            continue;
        const QString path =
            szFolder + '/' + QLatin1String(kTunes[k].szTitle) + QStringLiteral(".wav");
        QFile file(path);
        // A short write counts as a failure too, not just an error from write.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "tavoro-assetgen: cannot write %s\n", qPrintable(path));
            bWritten = false;
        }
    }
    // The album's cover, which a desktop's media controls show beside the songs.
    const QString cover = szFolder + QStringLiteral("/cover.png");
    if (bWritten && !DrawIconImage(256).save(cover, "PNG")) {
        std::fprintf(stderr, "tavoro-assetgen: cannot write %s\n", qPrintable(cover));
        bWritten = false;
    }
    return bWritten;
}
