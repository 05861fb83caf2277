// The readers of all file kinds, together because the JSON library is slow to compile.

#include <algorithm>
#include <limits>

#include "host/puppet/document.h"
#include "host/puppet/effects.h"
#include "host/puppet/model.h"
#include "host/puppet/motion.h"
#include "host/puppet/setting.h"

namespace puppet {
namespace {

using Numbers = std::vector<float>;
using Texts = std::vector<std::string>;

// The limit is checked as a double, before the value is narrowed to float. A value that is not a
// number makes get throw, and ReadDocument then gives up the whole text.
float ToNumber(const Json& value) {
    constexpr double kLargest = 1e6;
    Require(std::abs(value.get<double>()) <= kLargest, "a number is too large");
    return value.get<float>();
}

// The fallback serves only a member that is absent; one that is present but not a number still
// throws.
float Number(const Json& object, const char* name, float fallback = 0) {
    return object.contains(name) ? ToNumber(object[name]) : fallback;
}

Numbers ToNumbers(const Json& list) {
    Numbers numbers;
    for (const Json& value : list)
        numbers.push_back(ToNumber(value));
    return numbers;
}

// FindKeySpan needs at least one key, in order. Equal neighbours pass and make a jump: with keys
// 0, 1, 1, 2 a value just under 1 nears the second entry, and 1 itself takes the third.
Numbers ReadKeys(const Json& object, const char* name) {
    const Numbers keys = ToNumbers(List(object, name));
    Require(!keys.empty() && std::ranges::is_sorted(keys), "keys must ascend");
    return keys;
}

// Turns an id into a position, which stays valid because the lists only grow while reading. Only
// items read so far are found, so the order of reading decides what an entry may refer to.
std::size_t Resolve(const auto& items, const Json& id) {
    const auto index = FindId(items, id.get<std::string>());
    Require(index.has_value(), "an id is unknown");
    return *index;
}

std::vector<Setting::Named> ReadNamed(const Json& list, const char* id, const char* value) {
    std::vector<Setting::Named> entries;
    for (const Json& entry : list)
        entries.push_back({Text(entry, id), Text(entry, value)});
    return entries;
}

// A blend that is absent or unknown leaves Overwrite. The caller fills in the times and values,
// which differ between motions and expressions.
Motion::Curve ReadCurveHead(const Json& entry) {
    const std::string blend = Text(entry, "Blend");
    Motion::Curve curve;
    curve.id = Text(entry, "Id");
    curve.smooth = entry.value("Smooth", true);
    if (blend == "Add" || blend == "Multiply")
        curve.blend = blend == "Add" ? Motion::Blend::Add : Motion::Blend::Multiply;
    return curve;
}

Motion ReadMotionHead(const Json& root, float duration) {
    return {duration, Number(root, "FadeIn"), Number(root, "FadeOut"), {}, {}};
}

std::vector<Physics::Link> ReadLinks(const Json& list) {
    std::vector<Physics::Link> links;
    for (const Json& entry : list)
        links.push_back({Text(entry, "Id"), Number(entry, "Weight", 1)});
    return links;
}

}  // namespace

// Builds one model in m_model and checks the sizes and positions that Model later uses without
// checks. Read moves the model out at its end, so a reader serves for one text.
class ModelReader {
public:
    Model Read(const Json& root) {
        m_model.m_canvasHeight = Number(root, "CanvasHeight");
        // An absent height reads as 0 and is refused here; Setting::ModelMatrix divides by it.
        Require(m_model.m_canvasHeight >= 1, "the canvas is empty");
        for (const Json& entry : List(root, "Parameters")) {
            const float minimum = Number(entry, "Min"), maximum = Number(entry, "Max", 1);
            // std::clamp needs an ordered range, both for the default below and whenever a
            // parameter is set. A Min of 2 without a Max fails, since Max is then 1.
            Require(minimum <= maximum, "a range is reversed");
            m_model.m_parameters.push_back({Text(entry, "Id"), minimum, maximum});
            m_model.m_values.push_back(std::clamp(Number(entry, "Default"), minimum, maximum));
        }
        const Json& nodes = List(root, "Nodes");
        // The parameters must be complete by now, because the bindings of a node refer to them by
        // position.
        for (const Json& entry : nodes)
            m_model.m_nodes.push_back(ReadNode(entry));
        // Masks wait until all nodes are read, so a mesh may name one that comes later in the
        // list. Entry i of the JSON list is node i, as each entry adds one node.
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            for (const Json& mask : List(nodes[i], "Masks"))
                m_model.m_nodes[i].masks.push_back(Resolve(m_model.m_nodes, mask));
            // A node without indices is a joint only and is not drawn.
            if (!m_model.m_nodes[i].indices.empty())
                m_model.m_drawOrder.push_back(i);
        }
        // The defaults become the saved values, so LoadParameters works from the first frame. The
        // update then poses the nodes and sorts the drawing order, which until here is that of the
        // file.
        m_model.SaveParameters();
        m_model.Update();
        return std::move(m_model);
    }

private:
    Node ReadNode(const Json& entry) {
        Node node;
        node.id = Text(entry, "Id");
        // The node itself is not in m_nodes yet, so its parent can only be an earlier one. That
        // rules out cycles and gives the order that Model::Update relies on.
        if (entry.contains("Parent"))
            node.parent = Resolve(m_model.m_nodes, entry["Parent"]);
        if (const std::string part = Text(entry, "Part"); !part.empty()) {
            // A part has no entry of its own in the file: the first node that names it creates it,
            // with opacity 1, and later nodes share it.
            if (!FindId(m_model.m_parts, part))
                m_model.m_parts.push_back({part});
            node.part = FindId(m_model.m_parts, part);
        }
        node.pivotX = Number(entry, "PivotX");
        node.pivotY = Number(entry, "PivotY");
        // Negative numbers become 0 before the cast, which is undefined for them. A fraction is
        // dropped.
        node.texture = static_cast<std::size_t>(std::max(Number(entry, "Texture"), 0.0f));
        node.restOrder = Number(entry, "Order");
        node.additive = entry.value("Additive", false);
        node.invertedMask = entry.value("InvertedMask", false);
        // The mesh comes before the bindings, whose offsets are checked against its vertex count.
        ReadMesh(entry, node);
        for (const Json& binding : List(entry, "Bindings"))
            node.bindings.push_back(ReadBinding(binding, node.restVertices.size()));
        return node;
    }

    static void ReadMesh(const Json& entry, Node& node) {
        const Numbers values = ToNumbers(List(entry, "Vertices"));
        // Each vertex takes four numbers, x, y, u and v. An incomplete one at the end is dropped:
        // 10 numbers give 2 vertices.
        for (std::size_t i = 0; i + 3 < values.size(); i += 4)
            node.restVertices.push_back({values[i], values[i + 1], values[i + 2], values[i + 3]});
        // The cap keeps each index at 65534 or less, so it fits the 16 bits it is stored in.
        const auto count = static_cast<float>(std::min<std::size_t>(node.restVertices.size(), UINT16_MAX));
        for (const float index : ToNumbers(List(entry, "Indices"))) {
            Require(index >= 0 && index < count, "an index is outside its mesh");
            node.indices.push_back(static_cast<std::uint16_t>(index));
        }
    }

    Binding ReadBinding(const Json& entry, std::size_t vertexCount) const {
        const Numbers keys = ReadKeys(entry, "Keys");
        // An absent list comes back empty, which PoseNode takes as no effect. Otherwise the size
        // must match, because PoseNode indexes the list with positions found among the keys. The
        // reference is to the document or to List's static array, so it outlives the call.
        const auto perKey = [&](const char* name) -> const Json& {
            const Json& list = List(entry, name);
            Require(list.empty() || list.size() == keys.size(), "a binding needs a value for each key");
            return list;
        };
        const auto numbers = [&](const char* name) { return ToNumbers(perKey(name)); };
        // The values stand in the order of Binding's members; swapping two of the lists would
        // still compile.
        Binding binding = {Resolve(m_model.m_parameters, entry.at("Parameter")),
                           keys,
                           numbers("X"),
                           numbers("Y"),
                           numbers("Angle"),
                           numbers("Order"),
                           numbers("ScaleX"),
                           numbers("ScaleY"),
                           numbers("Opacity"),
                           {}};
        for (const Json& form : perKey("Offsets")) {
            binding.offsets.push_back(ToNumbers(form));
            // Each key has an x and a y for every vertex, so a mesh of 3 vertices needs 6 numbers
            // per key.
            Require(binding.offsets.back().size() == 2 * vertexCount, "offsets do not match their mesh");
        }
        return binding;
    }

    Model m_model;
};

std::optional<Model> Model::Parse(std::string_view text) {
    return ReadDocument("model", text, [](const Json& root) { return ModelReader().Read(root); });
}

std::optional<Motion> Motion::Parse(std::string_view text) {
    return ReadDocument("motion", text, [](const Json& root) {
        // Duration is required: at throws when it is absent, and the motion is refused.
        Motion motion = ReadMotionHead(root, ToNumber(root.at("Duration")));
        for (const Json& entry : List(root, "Curves")) {
            Curve& curve = motion.curves.emplace_back(ReadCurveHead(entry));
            curve.times = ReadKeys(entry, "Times");
            curve.values = ToNumbers(List(entry, "Values"));
            // Sample uses one pair of positions for both lists, so they must be equally long.
            Require(curve.values.size() == curve.times.size(), "a curve needs a value for each time");
        }
        // Events may come in any order, since MotionManager::Update tests each one by its own
        // time.
        for (const Json& entry : List(root, "Events"))
            motion.events.push_back({Number(entry, "Time"), Text(entry, "Value")});
        return motion;
    });
}

std::optional<Motion> Motion::ParseExpression(std::string_view text) {
    return ReadDocument("expression", text, [](const Json& root) {
        // With an infinite duration the playback ends only when a later Start cuts it to its
        // fade-out or StopAll drops it.
        Motion motion = ReadMotionHead(root, std::numeric_limits<float>::infinity());
        for (const Json& entry : List(root, "Parameters")) {
            Curve& curve = motion.curves.emplace_back(ReadCurveHead(entry));
            // With a single key, FindKeySpan gives that key at any time, so the value is constant.
            curve.times = {0};
            curve.values = {Number(entry, "Value")};
        }
        return motion;
    });
}

std::optional<Physics> Physics::Parse(std::string_view text) {
    return ReadDocument("physics", text, [](const Json& root) {
        // Within these limits the simulation is stable.
        constexpr float kHighestFrequency = 10, kHighestDamping = 2;
        Physics physics;
        // The position starts without a value, so the first Evaluate hangs each pendulum at rest
        // below its anchor instead of swinging it in from 0.
        for (const Json& entry : List(root, "PhysicsSettings"))
            physics.pendulums.push_back({ReadLinks(List(entry, "Inputs")), ReadLinks(List(entry, "Outputs")),
                                         std::clamp(Number(entry, "Frequency", 1), 0.0f, kHighestFrequency),
                                         std::clamp(Number(entry, "Damping"), 0.0f, kHighestDamping), std::nullopt});
        return physics;
    });
}

std::optional<Pose> Pose::Parse(std::string_view text) {
    return ReadDocument("pose", text, [](const Json& root) {
        // An absent FadeTime is 0, which makes Pose::Update switch parts at once.
        return Pose{Number(root, "FadeTime"), List(root, "Groups").get<std::vector<Texts>>()};
    });
}

std::optional<Setting> Setting::Parse(std::string_view text) {
    return ReadDocument("setting", text, [](const Json& root) {
        Setting setting;
        setting.modelFile = Text(root, "Model");
        setting.physicsFile = Text(root, "Physics");
        setting.poseFile = Text(root, "Pose");
        setting.userDataFile = Text(root, "UserData");
        setting.textureFiles = List(root, "Textures").get<Texts>();
        setting.expressions = ReadNamed(List(root, "Expressions"), "Name", "File");
        setting.eyeBlinkIds = List(root, "EyeBlink").get<Texts>();
        setting.lipSyncIds = List(root, "LipSync").get<Texts>();
        setting.hitAreas = ReadNamed(List(root, "HitAreas"), "Name", "Id");
        setting.height = Number(root, "Height", 1);
        // A height of 0 would shrink the model to nothing, and a negative one would turn it upside
        // down in ModelMatrix.
        Require(setting.height > 0, "the height must be positive");
        setting.centerX = Number(root, "CenterX");
        setting.centerY = Number(root, "CenterY");
        // Motions that name the same group gather under it in file order. An absent fade becomes
        // -1, which keeps it apart from a fade of 0 given in the file.
        for (const Json& entry : List(root, "Motions"))
            setting.motionGroups[Text(entry, "Group")].push_back(
                {Text(entry, "File"), Text(entry, "Sound"), Number(entry, "FadeIn", -1), Number(entry, "FadeOut", -1)});
        return setting;
    });
}

// Scales the canvas to the set height and puts its middle at the centre. The minus turns y upward:
// with height 2 and a canvas of 1000 the scale is 0.002, and the bottom edge at y = 500 lands 1
// below centerY.
Matrix Setting::ModelMatrix(const Model& model) const {
    const float scale = height / model.CanvasHeight();
    return Matrix::Scaling(scale, -scale, centerX, centerY);
}

std::optional<std::vector<Setting::Named>> ParseUserData(std::string_view text) {
    return ReadDocument("user data", text,
                        [](const Json& root) { return ReadNamed(List(root, "UserData"), "Id", "Value"); });
}

}  // namespace puppet
