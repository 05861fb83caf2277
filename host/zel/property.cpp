#include "host/zel/property.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "host/zel/fs.h"
#include "host/zel/hash.h"
#include "host/zel/tree/node.h"

namespace {

/// One level of a path.
struct PathStep {
    std::string_view name;
    bool isAttribute = false;
    std::size_t ordinal = 0;
};

std::string_view TrimSlashes(std::string_view path) {
    return path.substr(std::min(path.find_first_not_of('/'), path.size()));
}

/// Takes the first level off a path that does not begin with "/".
PathStep TakeStep(std::string_view& path) {
    PathStep step{path.substr(0, path.find('/'))};
    path = TrimSlashes(path.substr(step.name.size()));
    if (const std::size_t mark = step.name.find('#'); mark != std::string_view::npos) {
        std::from_chars(step.name.data() + mark + 1, step.name.data() + step.name.size(), step.ordinal);
        step.name = step.name.substr(0, mark);
    }
    step.isAttribute = step.name.ends_with('@');
    step.name.remove_suffix(step.isAttribute);
    return step;
}

ZelNode* FindChild(const ZelNode& node, const PathStep& step) {
    std::size_t skip = step.ordinal;
    for (const auto& child : step.isAttribute ? node.attributes : node.children) {
        if (child->name == step.name && skip-- == 0)
            return child.get();
    }
    return nullptr;
}

bool IsValidName(std::string_view name) {
    const auto starts = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == ':' || c >= 0x80; };
    return !name.empty() && starts(name.front()) &&
           std::ranges::all_of(name, [&](char c) { return starts(c) || c == '-' || c == '.'; });
}

/// Whether every level can be created, so that a bad path leaves nothing behind.
bool CanCreate(const ZelNode& parent, std::string_view path) {
    int depth = 0;
    for (const ZelNode* above = parent.parent; above; above = above->parent)
        ++depth;
    while (!path.empty()) {
        const PathStep step = TakeStep(path);
        if (!IsValidName(step.name) || (step.isAttribute && !path.empty()) || ++depth > zel::kDeepestNode)
            return false;
    }
    return parent.type != ZelType::Attribute;
}

ZelNode* Attach(ZelNode& parent, std::unique_ptr<ZelNode> child) {
    child->parent = &parent;
    ZelNode::List& siblings = child->Siblings();
    child->index = siblings.size();
    return siblings.emplace_back(std::move(child)).get();
}

std::unique_ptr<ZelNode> Clone(const ZelNode& node) {
    auto copy = std::make_unique<ZelNode>(ZelNode{node.name, node.type, node.untyped, node.value});
    for (const auto* list : {&node.attributes, &node.children}) {
        for (const auto& child : *list)
            Attach(*copy, Clone(*child));
    }
    return copy;
}

}  // namespace

ZelNode& ZelNode::Add(std::string_view childName, ZelType childType) {
    return *Attach(*this, std::make_unique<ZelNode>(ZelNode{std::string(childName), childType}));
}

void ZelTreeDeleter::operator()(ZelNode* top) const {
    std::default_delete<ZelNode>()(top);
}

ZelTree zel_property_create() {
    return ZelTree(std::make_unique<ZelNode>().release());
}

ZelNode* zel_property_search(const ZelNode* node, std::string_view path) {
    auto* found = const_cast<ZelNode*>(node);
    for (path = TrimSlashes(path); found && !path.empty();)
        found = FindChild(*found, TakeStep(path));
    return found;
}

ZelNode* zel_property_node_traverse(const ZelNode* node, ZelStep step) {
    if (!node)
        return nullptr;
    switch (step) {
        case ZelStep::Parent: return node->parent;
        case ZelStep::FirstChild: return node->children.empty() ? nullptr : node->children.front().get();
        case ZelStep::FirstAttribute: return node->attributes.empty() ? nullptr : node->attributes.front().get();
        case ZelStep::NextSibling:
        case ZelStep::NextOfSameName: break;
    }
    if (!node->parent)
        return nullptr;
    for (const auto& sibling : std::span(node->Siblings()).subspan(node->index + 1)) {
        if (step == ZelStep::NextSibling || sibling->name == node->name)
            return sibling.get();
    }
    return nullptr;
}

std::string_view zel_property_node_name(const ZelNode* node) {
    return node ? std::string_view(node->name) : "";
}

ZelType zel_property_node_type(const ZelNode* node) {
    return node ? node->type : ZelType::Void;
}

int zel_property_node_size(const ZelNode* node) {
    return node ? static_cast<int>(node->value.size()) + node->HoldsText() : kZelErrorNotFound;
}

int zel_property_node_read(const ZelNode* node, std::string_view path, ZelType type, std::span<std::byte> buffer) {
    node = zel_property_search(node, path);
    if (!node)
        return kZelErrorNotFound;
    const zel::TypeInfo* info = zel::FindType(type);
    if (!info || type == ZelType::Void || buffer.empty())
        return kZelErrorInvalid;

    if (type == ZelType::Text || type == ZelType::Attribute) {
        if (!node->HoldsText())
            return kZelErrorInvalid;
        const std::size_t length = node->value.copy(reinterpret_cast<char*>(buffer.data()), buffer.size() - 1);
        buffer[length] = std::byte{0};
        return static_cast<int>(length) + 1;
    }

    const auto value = zel::ConvertValue(*node, type);
    if (!value)
        return kZelErrorInvalid;
    const std::size_t room = type == ZelType::Bytes ? buffer.size() : buffer.size() / info->width * info->width;
    const std::size_t written = value->copy(reinterpret_cast<char*>(buffer.data()), room);
    if (type == ZelType::Bytes)
        return static_cast<int>(value->size());
    return written > 0 ? static_cast<int>(written) : kZelErrorInvalid;
}

ZelNode* zel_property_node_create(ZelNode* parent, ZelType type, std::string_view path,
                                  std::span<const std::byte> value) {
    const zel::TypeInfo* info = zel::FindType(type);
    path = TrimSlashes(path);
    if (!parent || !info || path.empty() || !CanCreate(*parent, path) || (info->width && value.size() % info->width))
        return nullptr;

    const bool append = path.ends_with(kZelAppend);
    ZelNode* node = parent;
    while (!path.empty()) {
        PathStep step = TakeStep(path);
        const bool isLast = path.empty();
        step.isAttribute |= isLast && type == ZelType::Attribute;
        ZelNode* existing = isLast && append && !step.isAttribute ? nullptr : FindChild(*node, step);
        node = existing ? existing : &node->Add(step.name, step.isAttribute ? ZelType::Attribute : ZelType::Void);
    }

    std::string_view bytes = type == ZelType::Void ? "" : zel::AsText(value);
    if (type == ZelType::Text || type == ZelType::Attribute)
        bytes = bytes.substr(0, bytes.find('\0'));
    if (node->type == ZelType::Attribute) {
        node->value = zel::FormatValue(type, bytes);
    } else {
        node->type = type;
        node->untyped = false;
        node->value = bytes;
    }
    return node;
}

ZelNode* zel_property_node_copy(ZelNode* parent, const ZelNode* node) {
    if (!parent || !node || parent->type == ZelType::Attribute)
        return nullptr;
    std::unique_ptr<ZelNode> copy = Clone(*node);
    if (node->parent)
        return Attach(*parent, std::move(copy));
    ZelNode* last = nullptr;
    for (auto& child : copy->children)
        last = Attach(*parent, std::move(child));
    return last;
}

void zel_property_node_remove(ZelNode* node) {
    if (!node || !node->parent)
        return;
    ZelNode::List& siblings = node->Siblings();
    for (auto later = siblings.erase(siblings.begin() + node->index); later != siblings.end(); ++later)
        --(*later)->index;
}

namespace zel {

bool Read(const ZelNode* node, std::string_view path, std::string& text) {
    node = zel_property_search(node, path);
    if (!node || !node->HoldsText())
        return false;
    text = node->value;
    return true;
}

std::string ReadText(const ZelNode* node, std::string_view path, std::string_view fallback) {
    std::string text;
    return Read(node, path, text) ? text : std::string(fallback);
}

std::size_t ValueCount(const ZelNode* node, std::string_view path) {
    node = zel_property_search(node, path);
    return node ? ConvertValue(*node, ZelType::Double).value_or("").size() / sizeof(double) : 0;
}

ZelNode* Write(ZelNode* parent, std::string_view path, std::string_view text) {
    return zel_property_node_create(parent, ZelType::Text, path, AsBytes(text));
}

ZelNode* Append(ZelNode* parent, std::string_view path) {
    return zel_property_node_create(parent, ZelType::Void, std::string(path).append(kZelAppend));
}

std::vector<ZelNode*> FindAll(const ZelNode* node, std::string_view path) {
    std::vector<ZelNode*> found;
    for (ZelNode* next = zel_property_search(node, path); next;
         next = zel_property_node_traverse(next, ZelStep::NextOfSameName))
        found.push_back(next);
    return found;
}

std::vector<ZelNode*> Children(const ZelNode* node) {
    std::vector<ZelNode*> children;
    if (node)
        std::ranges::transform(node->children, std::back_inserter(children), [](const auto& c) { return c.get(); });
    return children;
}

}  // namespace zel
