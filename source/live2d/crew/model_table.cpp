/*
 * Reads the crew models from an XML file into a fixed table indexed by model number and answers
 * lookups from it. Row 0 is never filled: it is the answer for numbers out of range and supplies
 * the default mask size. Motion sets that a model does not name are filled in from the defaults,
 * unless it asks for its own alone.
 */
#include "live2d/crew/model_table.h"

#include <array>
#include <cmath>
#include <limits>

#include "framework/scene_id.h"
#include "gamedata/data_table.h"
#include "platform/property.h"
#include "platform/text/strings.h"

namespace {

using live2d::CrewLayout;
using live2d::CrewResultStyle;

constexpr int kModelCount = 70;
using Live2dModelTable = std::array<Live2dModelRow, kModelCount>;

/// In the order of CrewMotionKey.
constexpr const char* kMotionNames[] = {"in", "idle", "ok", "out", "good", "bad", "very_good"};

bool IsModelNumber(int number) {
    // The 70 slots hold the numbers 1 to 69, as 0 is kept for the empty row.
    return number > 0 && number < kModelCount;
}

// A scale of -1 is not the identity, so a layout that only mirrors still counts as one of its own.
bool IsIdentity(const CrewLayout& layout) {
    const auto isOne = [](float scale) { return std::abs(scale - 1) <= std::numeric_limits<float>::epsilon(); };
    return isOne(layout.scaleX) && isOne(layout.scaleY) && layout.x == 0 && layout.y == 0;
}

/// A negative scale mirrors.
CrewLayout ReadLayout(platform::PropertyNode node) {
    const float scale = node.Get("scale@", 1.0f);
    // A scale of -0.8 gives scaleX -0.8 and scaleY 0.8: the character is turned left to right but
    // stays upright.
    return {scale, std::abs(scale), node.Get("x@"), node.Get("y@")};
}

CrewMotionMap ReadMotions(platform::PropertyNode node) {
    CrewMotionMap motions;
    for (std::size_t key = 0; key < std::size(kMotionNames); ++key) {
        const platform::PropertyNode entry = node.Find(kMotionNames[key]);
        if (!entry)
            continue;
        const std::string text = entry.GetText("groups@");
        const auto groups = platform::SplitTokens(text, " ");
        // The text "Ok Idle" becomes the two groups Ok and Idle, played in that order.
        motions[static_cast<CrewMotionKey>(key)] = {{groups.begin(), groups.end()}, entry.Get("loop@") != 0};
    }
    // With `only@` and at least one entry, the keys left out stay absent and Play does nothing for
    // them.
    return node.Get("only@") != 0 && !motions.empty() ? motions : MakeCrewMotionMap(motions);
}

Live2dModelTable InitLive2dModelTable() {
    Live2dModelTable table;
    const auto tree = CZelProperty::Load("/data/others/crew_models.xml");
    for (platform::PropertyNode node : tree.All("models/model")) {
        const int number = node.Get("number@");
        if (!IsModelNumber(number))
            continue;
        const int maskSize = node.Get("mask_size@", table[0].maskBufferSize.width);
        // A number that occurs twice keeps its last entry.
        table[number] = {
            .modelPath = "/data/graphics/live2d/" + node.GetText("file@"),
            .resultStyle = node.Get<CrewResultStyle>("result_style@"),
            .maskBufferSize = {maskSize, maskSize},
            .highPrecisionMask = node.Get("fine_masks@") != 0,
            .layoutDefault = ReadLayout(node.Find("layout")),
            .layoutPlay = ReadLayout(node.Find("play")),
            .layoutResult = ReadLayout(node.Find("result")),
            .motions = ReadMotions(node.Find("motions")),
        };
    }
    return table;
}

gamedata::DataTable<Live2dModelTable> g_table(InitLive2dModelTable);

}  // namespace

CrewMotionMap MakeCrewMotionMap(CrewMotionMap overrides) {
    using enum CrewMotionKey;
    // Inserting leaves keys that are already present alone, which is what lets the overrides win.
    overrides.insert({
        {In, {{"In", "Idle"}, true}},
        {Idle, {{"Idle"}, true}},
        {Ok, {{"Ok", "Idle"}, true}},
        {Out, {{"Out"}, false}},
        {Good, {{"R_Good"}, false}},
        {Bad, {{"R_Bad"}, false}},
        {VeryGood, {{"R_Verygood"}, false}},
    });
    return overrides;
}

const live2d::CrewLayout& Live2dModelRow::GetLayout(unsigned sceneId) const {
    const auto scene = static_cast<framework::SceneId>(sceneId);
    const live2d::CrewLayout& own = scene == framework::SceneId::Result ? layoutResult
                                    : scene == framework::SceneId::Game ? layoutPlay
                                                                        : layoutDefault;
    // A scene that states scale 1 at 0, 0 cannot be told from one that states nothing, so it gets
    // the default too.
    return IsIdentity(own) ? layoutDefault : own;
}

const Live2dModelRow& live2d::GetLive2dModelRow(int number) {
    return (*g_table)[IsModelNumber(number) ? number : 0];
}
