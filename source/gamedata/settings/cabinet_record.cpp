#include "gamedata/settings/cabinet_record.h"

#include <string>

#include "host/zel/log.h"
#include "platform/files.h"
#include "platform/property.h"

namespace {

std::string FilePath(std::string_view name) {
    return "/dev/nvram/rb_" + std::string(name) + ".xml";
}

std::string NodePath(std::string_view name) {
    return "/cabinet/" + std::string(name);
}

}  // namespace

bool SaveCabinetRecord(std::string_view name, std::span<const std::uint8_t> data) {
    const auto tree = CZelProperty::Create();
    return tree.PutBytes(NodePath(name), std::as_bytes(data)) && tree.Save(FilePath(name));
}

bool LoadCabinetRecord(std::string_view name, std::span<std::uint8_t> data) {
    return LoadCabinetRecord(name, data, {data.size()}) != 0;
}

std::size_t LoadCabinetRecord(std::string_view name, std::span<std::uint8_t> data,
                              std::initializer_list<std::size_t> sizes) {
    const std::string path = FilePath(name);
    if (!FileExists(path))
        return 0;
    const auto tree = CZelProperty::Load(path);
    for (const std::size_t size : sizes) {
        if (size <= data.size() && tree.ReadBytes(NodePath(name), std::as_writable_bytes(data.first(size))))
            return size;
    }
    zel_log_warning("LoadCabinetRecord", "%s is damaged; its settings take their defaults", path.c_str());
    return 0;
}
