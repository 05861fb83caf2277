/*
 * Builds a model from its setting file. LoadModelSetting parses the setting and the model,
 * SetupFromSetting fills in expressions, physics, pose, user data, motions and voices, and
 * BindTextures hands the pictures to the renderer. The parsed files go through ReadFile, which
 * puts m_homeDir in front of their names, so that directory has to be set first. Without a usable
 * setting or model, loading stops early; any other part that cannot be used is left out and the
 * rest still loads.
 */
#include <algorithm>
#include <map>
#include <optional>
#include <ranges>
#include <set>

#include "host/gfx/capture.h"
#include "live2d/model/app_model.h"
#include "live2d/model/model_platform.h"
#include "live2d/model/model_runtime.h"
#include "platform/json.h"
#include "platform/text/format.h"

using LAppPlatform::Log;

std::string RemoveChestSwayPhysics(const std::string& text) {
    constexpr std::string_view kChestSway = "胸揺れ";  // the file is UTF-8
    const JsonValue root = JsonValue::Parse(text);
    const JsonValue& dictionary = root.Get("Meta").Get("PhysicsDictionary");
    // Text without a Meta object, or with a dictionary that is no array, goes back exactly as it
    // came. A missing dictionary passes, and then nothing is removed.
    if (root.Get("Meta").GetType() != JsonType::Object ||
        (dictionary.IsDefined() && dictionary.GetType() != JsonType::Array))
        return text;

    // A multiset, so that its size is the number of erased entries even if two share an id: with a
    // count of 5 and "A" erased twice, 3 remain, where a set would leave 4.
    std::multiset<std::string> removed;
    const auto eraseFrom = [](JsonValue::Object& object, const char* name, auto unwanted) {
        const auto list = object.find(name);
        if (list == object.end() || list->second.GetType() != JsonType::Array)
            return;
        JsonValue::Array entries = list->second.AsArray();
        std::erase_if(entries, [&](const JsonValue& entry) {
            // An entry without a string Id is kept, and the type is tested before the string is
            // asked for.
            return entry.Get("Id").GetType() == JsonType::String && unwanted(entry, entry.Get("Id").AsString());
        });
        list->second = JsonValue::MakeArray(std::move(entries));
    };

    JsonValue::Object meta = root.Get("Meta").AsObject();
    eraseFrom(meta, "PhysicsDictionary", [&](const JsonValue& entry, const std::string& id) {
        const bool matches = entry.Get("Name").AsString().find(kChestSway) != std::string::npos;
        if (matches)
            removed.insert(id);
        return matches;
    });
    if (const auto count = meta.find("PhysicsSettingCount");
        count != meta.end() && count->second.GetType() == JsonType::Int)
        count->second = count->second.AsInt() - static_cast<std::int64_t>(removed.size());

    JsonValue::Object members = root.AsObject();
    members["Meta"] = JsonValue::MakeObject(std::move(meta));
    // This has to follow the dictionary pass, which fills the set of ids that the settings are
    // matched against.
    eraseFrom(members, "PhysicsSettings",
              [&](const JsonValue&, const std::string& id) { return removed.contains(id); });
    return JsonValue::MakeObject(std::move(members)).ToString(false, false);
}

template <class Parser>
auto LAppModel::ReadFile(const std::string& fileName, Parser parse) const {
    // The call inside decltype is not run; it only yields the parser's result type, whose default
    // value stands for "nothing read". The parser later gets the file's text, not its name.
    decltype(parse(fileName)) result;
    // An empty name means that the setting lists no such file, so it gives an empty result without
    // a warning.
    if (fileName.empty())
        return result;
    const std::string path = m_homeDir + fileName;
    Log("[APP]create buffer: %s ", path.c_str());
    if (const auto text = LAppPlatform::LoadFile(path)) {
        result = parse(*text);
        if (!result)
            LAppPlatform::Warn("cannot use %s", path.c_str());
        Log("[APP]delete buffer: %s", path.c_str());
    }
    return result;
}

LAppModel::~LAppModel() {
    for (const std::uint64_t id : m_boundTextureIds)
        LAppRuntime::GetInstance().GetTextureManager().ReleaseTexture(id);
}

void LAppModel::LoadModelSetting(const std::string& homeDir, const std::string& fileName, bool removeChestSway) {
    m_homeDir = homeDir;
    Log("[APP]load model setting: %s", fileName.c_str());
    auto setting = ReadFile(fileName, puppet::Setting::Parse);
    if (!setting)
        return;
    Log("[APP]create model: %s", setting->modelFile.c_str());
    m_model = ReadFile(setting->modelFile, puppet::Model::Parse);
    if (!m_model)
        return;
    // The setting is kept only once the model has parsed. SetupFromSetting dereferences m_model
    // and reads m_setting, so both must be in place before it runs.
    m_setting = std::move(*setting);
    SetupFromSetting(removeChestSway);
    BindTextures();
}

void LAppModel::SetupFromSetting(bool removeChestSway) {
    for (const auto& [name, file] : m_setting.expressions) {
        if (auto expression = ReadFile(file, puppet::Motion::ParseExpression))
            m_expressions[name] = std::make_shared<puppet::Motion>(std::move(*expression));
    }
    // The chest sway is taken out of the text before parsing, so the physics never holds those
    // settings.
    m_physics = ReadFile(m_setting.physicsFile, [removeChestSway](const std::string& text) {
        return puppet::Physics::Parse(removeChestSway ? RemoveChestSwayPhysics(text) : text);
    });
    m_pose = ReadFile(m_setting.poseFile, puppet::Pose::Parse);
    if (auto userData = ReadFile(m_setting.userDataFile, puppet::ParseUserData))
        m_userData = std::move(*userData);
    // The defaults are read while the parameters are still as the file gave them.
    m_defaultParameterValues = m_model->SavedParameters();
    ResetParameters();
    LoadMotionGroups();
    LoadVoices();
}

std::string LAppModel::MotionKey(const std::string& group, int index) {
    return FormatString("%s_%d", group.c_str(), index);
}

void LAppModel::LoadMotionGroups() {
    // A file that several groups name is read, and logged if it cannot be used, once.
    std::map<std::string, std::optional<puppet::Motion>> read;
    for (const auto& [group, files] : m_setting.motionGroups)
        for (int i = 0; i < std::ssize(files); ++i) {
            Log("[APP]load motion: %s => [%s_%d] ", (m_homeDir + files[i].file).c_str(), group.c_str(), i);
            // The entry is made before the file is read, so a failed file leaves an empty optional
            // behind and is not tried again when another group names it.
            const auto [entry, added] = read.try_emplace(files[i].file);
            if (added)
                entry->second = ReadFile(files[i].file, puppet::Motion::Parse);
            // WithFades gets a copy, as a shared file may have other fades in each group. An
            // unusable file still gets its key, with a null motion.
            m_motions[MotionKey(group, i)] = entry->second ? WithFades(*entry->second, files[i]) : nullptr;
        }
}

void LAppModel::LoadVoices() {
    for (const auto& files : m_setting.motionGroups | std::views::values)
        for (const puppet::Setting::MotionFile& file : files) {
            if (file.sound.empty())
                continue;
            // The full path is the key, so a sound that several motions name is decoded once. One
            // that fails keeps its default entry and is not tried again.
            const auto [entry, added] = m_voices.try_emplace(m_homeDir + file.sound);
            if (LAppLipSyncWave voice; added && voice.Load(entry->first))
                entry->second = std::move(voice);
        }
}

LAppModel::MotionPtr LAppModel::LoadMotion(const puppet::Setting::MotionFile& file) const {
    auto motion = ReadFile(file.file, puppet::Motion::Parse);
    return motion ? WithFades(std::move(*motion), file) : nullptr;
}

// A negative fade means that the setting gives none and the motion's own stays; 0 does replace it.
// The motion is taken by value, so the caller's copy keeps its fades.
LAppModel::MotionPtr LAppModel::WithFades(puppet::Motion motion, const puppet::Setting::MotionFile& file) {
    if (file.fadeIn >= 0)
        motion.fadeIn = file.fadeIn;
    if (file.fadeOut >= 0)
        motion.fadeOut = file.fadeOut;
    return std::make_shared<puppet::Motion>(std::move(motion));
}

void LAppModel::PrepareDraw() {
    if (m_model && gfx::IsScreenDrawing())
        m_renderer.PrepareMaskBuffer(*m_model, controls.renderer);
}

void LAppModel::BindTextures() {
    LAppTextureManager& textures = LAppRuntime::GetInstance().GetTextureManager();
    for (std::size_t i = 0; i < m_setting.textureFiles.size(); ++i) {
        // A skipped or failed picture still uses up its index, so the later ones keep the slots
        // that the setting's order gives them.
        if (m_setting.textureFiles[i].empty())
            continue;
        if (const auto info = textures.CreateTextureFromFile(m_homeDir + m_setting.textureFiles[i])) {
            m_renderer.BindTexture(i, info->texture);
            // The destructor releases exactly these ids, so only textures that were created are
            // noted.
            m_boundTextureIds.push_back(info->id);
        }
    }
}
