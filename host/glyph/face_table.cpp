#include "host/glyph/face_table.h"

#include <mutex>
#include <optional>
#include <utility>

#include "host/zel/log.h"
#include "host/zel/missing.h"
#include "host/zel/property.h"

namespace glyph {
namespace {

constexpr char kFolder[] = "/data/graphics/font/";
constexpr char kTable[] = "/data/graphics/font/faces.xml";

FaceSource ReadSource(const ZelNode* node) {
    return {kFolder + zel::ReadText(node, "file@"), zel::ReadOr(node, "index@", 0), zel::ReadOr(node, "scale@", 1.0f),
            zel::ReadOr(node, "width@", 1.0f)};
}

/// A damaged table is logged once, until what is wrong with it changes: it is read again for every font asked for.
void LogFault(const std::string& fault) {
    static std::string logged;
    if (std::exchange(logged, fault) != fault && !fault.empty())
        zel_log_warning("glyph", "%s %s", kTable, fault.c_str());
}

std::shared_ptr<const FaceTable> ReadTable() {
    std::string error;
    const std::optional<std::string> xml = zel::ReadDocument(kTable, &error);
    const ZelTree tree = xml ? zel_property_read_memory(*xml, &error) : nullptr;
    const ZelNode* root = zel_property_search(tree.get(), "fonts");
    if (!xml)
        LogFault(error + "; the texts that the game sets are blank");
    else if (!root)
        LogFault((error.empty() ? "names no fonts" : error) + "; the texts that the game sets are blank");
    else
        LogFault(error.empty() ? "" : error + "; a face that it does not name is drawn with the default face");
    if (!root) {
        zel::ReportMissing("font", kTable);
        return nullptr;
    }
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
