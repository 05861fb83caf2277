#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/puppet/effects.h"
#include "host/puppet/model.h"
#include "host/puppet/motion.h"
#include "host/puppet/setting.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "live2d/model/lip_sync_wave.h"

namespace {

/// The character whose other files a damaged one is played with, as the data tree holds it below the checkout.
constexpr const char* kCharacter = "build/data/data/graphics/live2d/tansy/";
/// Frames of a sixtieth of a second, then a long pause.
constexpr int kFrames = 5;
constexpr float kFrame = 1.0f / 60, kPause = 10;

/// The kinds of a character's files, by an input's first byte.
enum Kind : std::uint8_t { kModel, kMotion, kExpression, kPhysics, kPose, kSetting, kUserData, kSound, kKinds };

/// Where a motion's sound is put for the model to read, in a folder of the fuzzer's own.
constexpr const char* kSoundPath = "/sound/voice.wav";

/// A character's files as they were shipped.
struct Character {
    puppet::Model model;
    std::shared_ptr<const puppet::Motion> motion;
    puppet::Physics physics;
    puppet::Pose pose;
};

std::string ReadShipped(const char* name) {
    const auto text = zel::ReadFile(std::string(kCharacter) + name);
    if (!text)
        std::abort();
    return *text;
}

const Character& Shipped() {
    static const Character character = [] {
        zel::MountHostFolders("/", {"."}, zel::Access::ReadOnly);
        return Character{*puppet::Model::Parse(ReadShipped("model.json")),
                         std::make_shared<const puppet::Motion>(*puppet::Motion::Parse(ReadShipped("motions/1.json"))),
                         *puppet::Physics::Parse(ReadShipped("physics3.json")),
                         *puppet::Pose::Parse(ReadShipped("pose.json"))};
    }();
    return character;
}

/// What a renderer takes from the nodes is there: each index names a vertex of its mesh, and each mask and each entry
/// of the draw order a node.
void CheckNodes(const puppet::Model& model) {
    const auto& nodes = model.Nodes();
    for (const puppet::Node& node : nodes) {
        if (node.vertices.size() != node.restVertices.size())
            std::abort();
        for (const std::uint16_t index : node.indices) {
            if (index >= node.vertices.size())
                std::abort();
        }
        for (const std::size_t mask : node.masks) {
            if (mask >= nodes.size())
                std::abort();
        }
    }
    for (const std::size_t drawn : model.DrawOrder()) {
        if (drawn >= nodes.size())
            std::abort();
    }
}

/// Plays the character for a few frames and a pause, as the game does each frame.
void Play(Character character) {
    puppet::MotionManager motions;
    motions.Start(character.motion, puppet::MotionManager::kForcePriority);
    character.model.SaveParameters();
    for (int frame = 0; frame <= kFrames; ++frame) {
        const float seconds = frame < kFrames ? kFrame : kPause;
        character.model.LoadParameters();
        motions.Update(character.model, seconds);
        character.model.SaveParameters();
        character.physics.Evaluate(character.model, seconds);
        character.pose.Update(character.model, seconds);
        character.model.Update();
        CheckNodes(character.model);
    }
}

/// Measures a motion's sound frame by frame, as a model does while the motion plays: every level is the RMS of samples
/// in [-1, 1).
void MeasureSound(std::string_view bytes) {
    static const bool mounted = [] {
        const std::filesystem::path folder = "/tmp/models-fuzzer-" + std::to_string(getpid());
        std::filesystem::create_directories(folder);
        zel::MountHostFolders("/sound", {folder.string()}, zel::Access::Writable);
        return true;
    }();
    (void)mounted;
    if (!zel::WriteFile(kSoundPath, bytes))
        std::abort();
    LAppLipSyncWave wave;
    if (!wave.Load(kSoundPath))
        return;
    for (int frame = 0; frame <= kFrames; ++frame) {
        wave.Update(frame < kFrames ? kFrame : kPause);
        if (!(wave.GetLevel() >= 0 && wave.GetLevel() <= 1))
            std::abort();
    }
}

/// Puts what was read in the place of the shipped file; false when nothing was.
template <class File>
bool Take(std::optional<File> read, File& into) {
    if (read)
        into = std::move(*read);
    return read.has_value();
}

/// The shipped character with the input's file in the place of its own; nothing when the file does not read, or is
/// of a kind that is only read.
std::optional<Character> WithFile(std::uint8_t kind, std::string_view text) {
    Character character = Shipped();
    puppet::Motion motion;
    switch (kind % kKinds) {
        case kModel: return Take(puppet::Model::Parse(text), character.model) ? std::optional(character) : std::nullopt;
        case kMotion:
        case kExpression:
            if (!Take(kind % kKinds == kMotion ? puppet::Motion::Parse(text) : puppet::Motion::ParseExpression(text),
                      motion))
                return std::nullopt;
            character.motion = std::make_shared<const puppet::Motion>(std::move(motion));
            return character;
        case kPhysics:
            return Take(puppet::Physics::Parse(text), character.physics) ? std::optional(character) : std::nullopt;
        case kPose: return Take(puppet::Pose::Parse(text), character.pose) ? std::optional(character) : std::nullopt;
        case kSetting:
            if (const auto setting = puppet::Setting::Parse(text))
                setting->ModelMatrix(character.model);
            return std::nullopt;
        case kUserData: puppet::ParseUserData(text); return std::nullopt;
        default: MeasureSound(text); return std::nullopt;
    }
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-models. An input's first byte says which of a character's files
/// the rest is; the file is read and, where it reads, played with the shipped character's other files.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zel::SetConsoleLogLevel(zel::LogLevel::Fatal);
    if (size == 0)
        return 0;
    if (std::optional<Character> character = WithFile(data[0], {reinterpret_cast<const char*>(data) + 1, size - 1}))
        Play(std::move(*character));
    return 0;
}
