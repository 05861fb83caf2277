#include "host/ulm/state_file.h"

#include <charconv>
#include <string>

#include "host/zel/fs.h"
#include "host/zel/log.h"

namespace {

constexpr const char* kCategory = "ulm";
constexpr const char* kRoot = "ulm";

/// What opens a whole number element's value once its name is read.
constexpr std::string_view kNumberMark = " __type=\"s32\">";
constexpr std::size_t kMostDigits = 10;

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Where the run of characters that `belongs` takes, from `from` on, ends.
std::size_t RunEnd(std::string_view text, std::size_t from, bool (*belongs)(char)) {
    while (from < text.size() && belongs(text[from]))
        ++from;
    return from;
}

/// Each whole number element that a damaged file still holds, wherever its document broke off: `<name
/// __type="s32">` and 1 to 10 digits, perhaps after a minus, then `</name>`. It reads the text once, from the front,
/// so a file of any length and content costs no more than its size.
ZelTree Salvage(std::string_view xml, std::string& kept) {
    ZelTree tree = zel_property_create();
    ZelNode* root = zel_property_node_create(tree.get(), ZelType::Void, kRoot);
    for (std::size_t open = xml.find('<'); open != std::string_view::npos; open = xml.find('<', open + 1)) {
        const std::size_t nameStart = open + 1;
        if (nameStart == xml.size() || !IsNameStart(xml[nameStart]))
            continue;
        const std::size_t nameEnd = RunEnd(xml, nameStart + 1, IsNameChar);
        if (!xml.substr(nameEnd).starts_with(kNumberMark))
            continue;
        const std::size_t valueStart = nameEnd + kNumberMark.size();
        const std::size_t digitsStart = valueStart + (xml.substr(valueStart).starts_with('-') ? 1 : 0);
        const std::size_t valueEnd = RunEnd(xml, digitsStart, IsDigit);
        const std::string name(xml.substr(nameStart, nameEnd - nameStart));
        const std::string close = "</" + name + ">";
        if (valueEnd == digitsStart || valueEnd - digitsStart > kMostDigits || !xml.substr(valueEnd).starts_with(close))
            continue;
        open = valueEnd + close.size() - 1;
        const std::string_view digits = xml.substr(valueStart, valueEnd - valueStart);
        long long value = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (name == kRoot || value < INT32_MIN || value > INT32_MAX || zel_property_search(root, name))
            continue;
        zel::Write(root, name, static_cast<int>(value));
        kept += (kept.empty() ? "" : ", ") + name + " " + std::string(digits);
    }
    return tree;
}

}  // namespace

namespace ulm {

ZelTree ReadStateFile(std::string_view path) {
    const auto status = zel_fs_stat(path);
    if (!status)
        return zel_property_create();
    std::string error = status->isFolder ? "is a folder" : "cannot be read";
    const std::optional<std::string> xml = status->isFolder ? std::nullopt : zel::ReadDocument(path, &error);
    if (xml) {
        if (ZelTree tree = zel_property_read_memory(*xml, &error))
            return tree;
    }
    const std::string aside = xml ? zel::SetFileAside(path) : std::string();
    std::string kept;
    ZelTree tree = Salvage(xml.value_or(""), kept);
    const bool held = xml && aside.empty();
    const std::string where =
        !xml   ? "left where it is"
        : held ? "it cannot be copied aside, so it is left where it is and nothing is written over it until a copy "
                 "can be made; until then what is read from it lasts only until a restart, and no coin is taken"
               : "kept as " + aside;
    zel_log_warning(kCategory, "%.*s %s; %s; read from it: %s", static_cast<int>(path.size()), path.data(),
                    error.c_str(), where.c_str(), kept.empty() ? "nothing" : kept.c_str());
    if (xml && !held && zel_property_write_file(tree.get(), path) < 0)
        zel_log_warning(kCategory, "cannot write %.*s", static_cast<int>(path.size()), path.data());
    return tree;
}

}  // namespace ulm
