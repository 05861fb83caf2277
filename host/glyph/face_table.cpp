#include "host/glyph/face_table.h"

#include <mutex>

#include "host/zel/property.h"

namespace glyph {
namespace {

constexpr char kFolder[] = "/data/graphics/font/";
constexpr char kTable[] = "/data/graphics/font/faces.xml";

FaceSource ReadSource(const ZelNode* node) {
    return {kFolder + zel::ReadText(node, "file@"), zel::ReadOr(node, "index@", 0), zel::ReadOr(node, "scale@", 1.0f),
            zel::ReadOr(node, "width@", 1.0f)};
}

std::shared_ptr<const FaceTable> ReadTable() {
    const ZelTree tree = zel_property_read_file(kTable);
    const ZelNode* root = zel_property_search(tree.get(), "fonts");
    if (!root)
        return nullptr;
    auto table = std::make_shared<FaceTable>();
    for (const ZelNode* face = zel_property_search(root, "face"); face;
         face = zel_property_node_traverse(face, ZelStep::NextOfSameName))
        table->faces[zel::ReadText(face, "name@")] = ReadSource(face);
    table->standard = ReadSource(zel_property_search(root, "default"));
    table->fixedPitch = ReadSource(zel_property_search(root, "fixed-pitch"));
    table->fallback = ReadSource(zel_property_search(root, "fallback"));
    return table;
}

}  // namespace

std::shared_ptr<const FaceTable> FaceTable::Get() {
    static std::mutex mutex;
    static std::weak_ptr<const FaceTable> held;
    const std::scoped_lock lock(mutex);
    auto table = held.lock();
    if (!table)
        held = table = ReadTable();
    return table;
}

const FaceSource& FaceTable::Find(std::string_view name) const {
    const auto face = faces.find(name);
    return face != faces.end() ? face->second : standard;
}

}  // namespace glyph
