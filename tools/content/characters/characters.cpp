/*
 * Turns each variant of a character file into a model folder of JSON files, a texture and voices,
 * and an icon if the variant asks for one. BuildRig makes the meshes and pictures; ModelWriter
 * then walks the character's children in source order, writes motions and expressions as it meets
 * them and gathers their entries in arrays. The main model3.json comes last, because it lists what
 * that walk has collected.
 */
#include "tools/content/characters/characters.h"

#include <cmath>
#include <map>
#include <numbers>

#include "platform/wire.h"
#include "tools/content/characters/rig.h"
#include "tools/content/frame/text.h"

namespace content {
namespace {

using Array = JsonValue::Array;
constexpr auto MakeObject = JsonValue::MakeObject;
constexpr auto MakeArray = JsonValue::MakeArray;

/// A chirp for each length in seconds. The game only measures it, to move the beak.
std::string MakeVoice(const std::vector<double>& syllables) {
    constexpr std::uint32_t kRate = 44100;
    constexpr double kPitch = 880;
    platform::WireWriter samples;
    for (const double seconds : syllables) {
        // A syllable of 0.1 seconds takes 4410 samples. One of 0 seconds takes none, so the
        // division by its length below is never reached.
        for (int i = 0; i < seconds * kRate; ++i) {
            const double time = 1.0 * i / kRate;
            // The first sine is a half wave over the syllable: it starts and ends near silence, so
            // syllables join without a click. The second rises in pitch, as its phase grows with
            // time * (1 + time): the frequency is 880 * (1 + 2 * time), which is 1056 Hz after 0.1
            // seconds. Neither factor exceeds 1, so the sample fits 16 bits.
            auto sample = static_cast<std::int16_t>(INT16_MAX * std::sin(std::numbers::pi * time / seconds) *
                                                    std::sin(2 * std::numbers::pi * kPitch * time * (1 + time)));
            samples(sample);
        }
    }
    // A RIFF chunk is its id, the size of its body and the body. Bodies of odd size would need a
    // padding byte; here the format has 16 bytes and each sample has 2, so none is odd.
    const auto chunk = [](const char* id, const std::string& body) {
        platform::WireWriter header;
        auto size = static_cast<std::uint32_t>(body.size());
        header(size);
        return id + header.Bytes() + body;
    };
    // These must agree with each other: a frame is channels * bits / 8 = 2 bytes, and a second is
    // 44100 * 2 = 88200 bytes.
    std::uint16_t pcm = 1, channels = 1, frameBytes = 2, bits = 16;
    std::uint32_t rate = kRate, byteRate = kRate * frameBytes;
    platform::WireWriter format;
    // The order of the arguments is the order of the fields in a WAVE format chunk.
    format(pcm, channels, rate, byteRate, frameBytes, bits);
    return chunk("RIFF", "WAVE" + chunk("fmt ", format.Bytes()) + chunk("data", samples.Bytes()));
}

/// "Name:0.5 Other:1" as a list of objects with the number in `member`.
JsonValue ReadWeights(const Element& element, std::string_view attribute, const char* member) {
    Array list;
    for (const std::string& word : Words(element.Get(attribute))) {
        // Only the first and the last field are used. A word without a colon has a single field,
        // which then has to serve as the number too.
        const auto fields = Split(word, ':');
        list.push_back(MakeObject({{"Id", fields.front()}, {member, ParseNumber(fields.back(), element.where)}}));
    }
    return MakeArray(list);
}

/// Values are spread evenly over the motion, unless they are written as "seconds:value".
JsonValue ReadCurve(const Element& motion, const std::string& id, const std::string& text) {
    const auto words = Words(text);
    std::vector<double> times, values;
    for (const std::string& word : words) {
        const auto fields = Split(word, ':');
        // With three values over 2 seconds the shares are 0, 0.5 and 1, so the times are 0, 1 and
        // 2. The first value is handled apart because a lone value would divide 0 by 0. The share
        // counts words, so a value with a written time still takes up its place in the spread.
        const double share =
            values.empty() ? 0 : static_cast<double>(values.size()) / static_cast<double>(words.size() - 1);
        times.push_back(fields.size() > 1 ? ParseNumber(fields.front(), motion.where)
                                          : share * motion.Number("seconds"));
        values.push_back(ParseNumber(fields.back(), motion.where));
    }
    return MakeObject({{"Id", id}, {"Times", ToJson(times)}, {"Values", ToJson(values)}});
}

// Writes the files of one variant. The arrays and the motion counter only grow, so an object is
// good for a single Write, and the elements it refers to must outlive it.
class ModelWriter {
public:
    ModelWriter(Job& job, const Element& character, const Element& variant)
        : m_job(job),
          m_character(character),
          m_variant(variant),
          m_folder("/data/graphics/live2d/" + variant.Get("name") + "/") {}

    void Write() {
        const Rig rig = BuildRig(m_character, m_variant);
        if (m_variant.Has("icon"))
            m_job.Write("/data/graphics/crew_icon/" + m_variant.Get("icon") + ".png", EncodePng(rig.icon));
        // Has to run before the JSON below is put together, as it fills the arrays used there.
        for (const Element& child : m_character.children)
            Add(child);

        const JsonValue meta = MakeObject({{"PhysicsSettingCount", static_cast<int>(m_pendulums.size())},
                                           {"PhysicsDictionary", MakeArray(m_pendulumNames)}});
        // The inner calls write their files and return the names, so this file is written after
        // those it refers to.
        Put(m_variant.Get("name") + ".model3.json",
            {{"Model", Put("model.json", rig.model.AsObject())},
             {"Textures", MakeArray({PutBytes("texture.png", EncodePng(rig.texture))})},
             {"Physics", Put("physics3.json", {{"Meta", meta}, {"PhysicsSettings", MakeArray(m_pendulums)}})},
             {"Pose", Put("pose.json", {{"FadeTime", kFadeSeconds}, {"Groups", MakeArray(m_poseGroups)}})},
             {"EyeBlink", ToJson(Words(m_character.Get("blink")))},
             {"LipSync", ToJson(Words(m_character.Get("speak")))},
             {"Expressions", MakeArray(m_expressions)},
             {"HitAreas", MakeArray(m_hitAreas)},
             {"Motions", MakeArray(m_motions)}});
    }

private:
    static constexpr double kFadeSeconds = 0.12;

    // Gives back the name without the folder, so that the JSON files refer to each other relative
    // to the model's folder.
    std::string PutBytes(const std::string& name, std::string bytes) {
        m_job.Write(m_folder + name, std::move(bytes));
        return name;
    }
    std::string Put(const std::string& name, JsonValue::Object members) {
        return PutBytes(name, MakeObject(std::move(members)).ToString(true, true));
    }

    void Add(const Element& element) {
        const std::string name = element.Get("name", "");
        if (element.tag == "motion") {
            AddMotion(element);
        } else if (element.tag == "pendulum") {
            // Both lists grow together, so one count in the physics metadata holds for either.
            m_pendulumNames.push_back(MakeObject({{"Id", name}, {"Name", name}}));
            m_pendulums.push_back(MakeObject({{"Id", name},
                                              {"Inputs", ReadWeights(element, "from", "Weight")},
                                              {"Outputs", ReadWeights(element, "to", "Weight")},
                                              {"Frequency", element.Number("hertz")},
                                              {"Damping", element.Number("damping")}}));
        } else if (element.tag == "expression") {
            const std::string file =
                Put(name + ".expression.json", {{"FadeIn", kFadeSeconds},
                                                {"FadeOut", kFadeSeconds},
                                                {"Parameters", ReadWeights(element, "set", "Value")}});
            m_expressions.push_back(MakeObject({{"Name", name}, {"File", file}}));
        } else if (element.tag == "pose") {
            m_poseGroups.push_back(ToJson(Words(element.Get("parts"))));
        } else if (element.tag == "hit") {
            m_hitAreas.push_back(MakeObject({{"Name", name}, {"Id", element.Get("mesh")}}));
        } else if (element.tag == "rest") {
            // Replaces the earlier curves rather than adding to them, and affects only the motions
            // that come after it in the source.
            m_restCurves = {element.attributes.begin(), element.attributes.end()};
        } else if (element.tag != "variant" && element.tag != "parameter" && element.tag != "node") {
            // Variants are picked out by BuildCharacter, parameters and nodes by the rig. Other
            // tags stop the build, so a misspelt one is not silently dropped.
            element.Fail("a character has no <" + element.tag + ">");
        }
    }

    void AddMotion(const Element& motion) {
        motion.Allow({"groups seconds fade voice"});
        // Starts from a copy of the rest curves; the motion's own curves then replace those with
        // the same id. If several children name an id, the last one wins.
        auto texts = m_restCurves;
        for (const Element& curves : motion.children) {
            for (const auto& [id, text] : curves.attributes)
                texts[id] = text;
        }
        Array curves;
        for (const auto& [id, text] : texts)
            curves.push_back(ReadCurve(motion, id, text));

        // Files are numbered by the place of the motion in the source, from motions/0 on, so a
        // motion inserted in the middle renumbers the later ones.
        const std::string stem = "motions/" + std::to_string(m_motionCount++);
        const std::string file = Put(stem + ".json", {{"Duration", motion.Number("seconds")},
                                                      {"FadeIn", motion.Number("fade", 0.3)},
                                                      {"Curves", MakeArray(curves)}});
        const std::string sound =
            motion.Has("voice") ? PutBytes(stem + ".wav", MakeVoice(RequireNumbers(motion, "voice"))) : "";
        // A motion in two groups gets two entries that share one file and one sound.
        for (const std::string& group : Words(motion.Get("groups")))
            m_motions.push_back(MakeObject({{"Group", group}, {"File", file}, {"Sound", sound}}));
    }

    Job& m_job;
    const Element& m_character;
    const Element& m_variant;
    std::string m_folder;
    std::map<std::string, std::string> m_restCurves;
    Array m_motions, m_pendulums, m_pendulumNames, m_expressions, m_poseGroups, m_hitAreas;
    int m_motionCount = 0;
};

void BuildCharacter(Job& job, const std::string& source) {
    const Element character = ParseXml(job.Read(source), source);
    for (const Element& variant : character.children) {
        // Each variant gets a writer of its own, so the motions and expressions are written again
        // into its folder. Two variants with the same name would write to the same paths.
        if (variant.tag == "variant")
            ModelWriter(job, character, variant).Write();
    }
}

}  // namespace

void PlanCharacters(Plan& plan) {
    // The job keeps its own copy of the path, as the loop variable is gone once planning ends.
    for (const std::string& source : plan.GetSources().Files("characters", ".xml"))
        plan.Add({.name = source, .run = [source](Job& job) { BuildCharacter(job, source); }, .cost = 2});
}

}  // namespace content
