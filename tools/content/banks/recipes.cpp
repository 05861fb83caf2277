/*
 * Renders named sounds from XML recipes on demand and keeps each result for later calls. The
 * constructor loads all recipes by name; Render then looks one up and sends it to the score
 * performer if it has a score, or else to the effect path. An effect turns its lines into strokes,
 * shifts their pitch, mixes them and masters the result. Audio is stored by name and shift
 * together, so one recipe can be held at several pitches.
 */
#include "tools/content/banks/recipes.h"

#include "tools/content/frame/text.h"
#include "tools/content/score/harmony.h"
#include "tools/content/score/performance.h"
#include "tools/content/synth/mastering.h"
#include "tools/content/synth/mixer.h"

namespace content {
namespace {

constexpr double kLongestEffectSeconds = 20;
constexpr double kRingOutSeconds = 1.5;
constexpr double kLoudnessSeconds = 0.1;

/// With several instruments, as with the vowels of a phrase, each note takes the next.
void AddStrokes(std::vector<Stroke>& strokes, const Element& element, const Instruments& instruments,
                const Harmony& harmony, double seconds) {
    const std::vector<std::string> players = Words(element.Get("play"));
    if (players.empty())
        element.Fail("play names no instrument");
    const Line line = ReadLine(element);
    // Signs are placed in bars, and the bars share the sound's length evenly: with 8 seconds and 4
    // bars, a sign at 1.5 starts at 3 seconds.
    const double barSeconds = seconds / line.bars;
    for (size_t i = 0; i < line.signs.size(); ++i) {
        const Sign& sign = line.signs[i];
        const Instrument& instrument = instruments.Get(players[i % players.size()], element.where);
        // An instrument without a centre takes no notes from the harmony and gets a single stroke
        // at pitch 0.
        const std::vector<int> pitches =
            instrument.centre ? harmony.Pitches(sign, *instrument.centre, false) : std::vector{0};
        // Dividing by the root of the note count keeps chords from growing louder with size: four
        // notes each get half the velocity.
        const double velocity = sign.velocity * element.Number("gain", 1) / std::sqrt(pitches.size());
        for (const int pitch : pitches) {
            strokes.push_back(
                {&instrument, pitch, sign.at * barSeconds, sign.length * barSeconds, static_cast<float>(velocity)});
        }
    }
}

}  // namespace

Recipes::Recipes(Job& job) : m_job(job), m_instruments(job) {
    job.UsesCode("tools/content/score");
    for (const std::string& source : job.Files("sound/recipes", ".xml")) {
        const Element file = ParseXml(job.Read(source), source);
        // Each recipe is copied because the file's attributes are filled in as defaults; its own
        // values win.
        for (Element recipe : file.children) {
            for (const auto& [name, value] : file.attributes) {
                if (!recipe.Has(name))
                    recipe.Set(name, value);
            }
            if (!m_recipes.emplace(recipe.Get("name"), recipe).second)
                recipe.Fail("there are two sounds called " + recipe.Get("name"));
        }
    }
}

const Audio& Recipes::Render(const std::string& name, int semitones, const Location& usedAt) {
    const auto recipe = m_recipes.find(name);
    if (recipe == m_recipes.end())
        throw SourceError(usedAt, "there is no sound called " + name);
    // The shift is part of the key but reaches only effects; a recipe with a score is performed at
    // its written pitch.
    const auto [sound, isNew] = m_rendered.try_emplace({name, semitones});
    if (isNew)
        sound->second =
            recipe->second.Has("score") ? RenderMusic(recipe->second) : RenderEffect(recipe->second, semitones);
    return sound->second;
}

Audio Recipes::RenderEffect(const Element& recipe, int semitones) const {
    recipe.Allow({"name seconds level reverb loop key chords voicing play"});
    const double seconds = recipe.Number("seconds");
    // The clamp keeps a negative length out of ToFrames; a length too short for one frame is
    // refused too.
    if (ToFrames(std::max(seconds, 0.0)) == 0 || seconds > kLongestEffectSeconds)
        recipe.Fail("a sound lasts up to 20 seconds");

    const Harmony harmony(recipe);
    std::vector<Stroke> strokes;
    if (recipe.Has("play"))
        AddStrokes(strokes, recipe, m_instruments, harmony, seconds);
    for (const Element& line : recipe.children) {
        line.Allow({"play gain"});
        AddStrokes(strokes, line, m_instruments, harmony, seconds);
    }
    // The shift comes after the chords are resolved, so all notes move in parallel.
    for (Stroke& stroke : strokes)
        stroke.pitch += semitones;

    // The extra time leaves room for notes to ring out: a 2-second sound is mixed as 3.5 seconds.
    // A loop is folded back at the 2-second frame before mastering, so the level applies to the
    // folded sound.
    Audio audio = Mix(strokes, {.reverbSeconds = recipe.Number("reverb", 0)}, seconds + kRingOutSeconds);
    const bool loops = recipe.Number("loop", 0) != 0;
    if (loops)
        FoldIntoLoop(audio, ToFrames(seconds));
    Master(audio, recipe.Number("level") + kBankTrim, kLoudnessSeconds, kSoundCeiling);
    // A loop is not trimmed, since that would change its period.
    if (!loops)
        TrimSilence(audio);
    return audio;
}

Audio Recipes::RenderMusic(const Element& recipe) const {
    recipe.Allow({"name level score section"});
    const Score score = ReadScore(m_job, recipe.Get("score"));
    const double level = recipe.Number("level") + kBankTrim;
    if (!recipe.Has("section"))
        return PerformLoop(score, 0, score.EndTick(), level, kLoopCeiling);
    const Section& section = score.GetSection(recipe.Get("section"), recipe.where);
    return PerformLoop(score, section.startTick, section.EndTick(), level, kLoopCeiling);
}

}  // namespace content
