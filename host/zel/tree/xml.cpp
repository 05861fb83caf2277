/*
 * Reads XML into a property tree and writes such a tree back as XML. Reading checks the size,
 * looks for references to character 0, lets pugixml parse, and then has Reader copy the elements
 * into nodes, with ParseValue turning their text into typed bytes. Problems on the way are thrown
 * as ReadError and turned into a message with a line number in zel_property_read_memory. Writing
 * builds the text by recursion in AppendElement, which marks types, counts, names and blanks so
 * that the reader can restore them.
 */
#include <algorithm>
#include <cctype>
#include <pugixml.hpp>

#include "host/zel/fs.h"
#include "host/zel/tree/node.h"

namespace {

constexpr std::int64_t kLargestDocument = 64 << 20;
// Counts elements over the whole document; attributes are not included.
constexpr std::size_t kMostNodes = 2'000'000;
constexpr std::string_view kTypeAttribute = "__type";
constexpr std::string_view kCountAttribute = "__count";

/// XML names cannot begin with a digit, so "1st" is written "_1st", and "_1st" as "__1st".
bool NeedsNamePrefix(std::string_view name) {
    // Underscores in front are skipped before the digit test, so that a name that already looks
    // prefixed gets one more and loses just that one when read. "_a" has no digit there and stays
    // as it is.
    const std::size_t first = name.find_first_not_of('_');
    return first != std::string_view::npos && std::isdigit(static_cast<unsigned char>(name[first]));
}

std::string_view FromXmlName(std::string_view name) {
    return NeedsNamePrefix(name) ? name.substr(1) : name;
}

std::string ToXmlName(const std::string& name) {
    return NeedsNamePrefix(name) ? '_' + name : name;
}

/// Where "&#0;", "&#x00;" or the like stands; such a character would cut its text short.
std::size_t FindZeroReference(std::string_view xml) {
    for (std::size_t at = xml.find("&#"); at != std::string_view::npos; at = xml.find("&#", at + 2)) {
        std::size_t digits = at + 2;
        if (digits < xml.size() && (xml[digits] == 'x' || xml[digits] == 'X'))
            ++digits;
        const std::size_t end = xml.find_first_not_of('0', digits);
        // At least one zero must come directly before the semicolon: "&#;" has none, and "&#10;"
        // stops at the "1", so neither matches.
        if (end > digits && end != std::string_view::npos && xml[end] == ';')
            return at;
    }
    return std::string_view::npos;
}

struct ReadError {
    std::ptrdiff_t offset;
    std::string what;
};

class Reader {
public:
    void ReadChildren(const pugi::xml_node& element, ZelNode& node, int depth) {
        for (const pugi::xml_node& child : element.children()) {
            if (child.type() != pugi::node_element)
                continue;
            // The depth limit bounds the recursion below. The count belongs to the Reader, so each
            // document needs a new one.
            if (depth >= zel::kDeepestNode || ++m_nodeCount > kMostNodes)
                throw ReadError{child.offset_debug(), "the document is too deep or too large"};
            ZelNode& added = node.Add(FromXmlName(child.name()), ZelType::Void);
            // Children come before the value because ReadValue looks at whether the node has any
            // to tell a plain container from a text element.
            ReadChildren(child, added, depth + 1);
            ReadValue(child, added);
        }
    }

private:
    static void ReadValue(const pugi::xml_node& element, ZelNode& node) {
        const zel::TypeInfo* type = nullptr;
        for (const pugi::xml_attribute& attribute : element.attributes()) {
            if (attribute.name() == kTypeAttribute) {
                if (!(type = zel::FindType(attribute.value())))
                    throw ReadError{element.offset_debug(), std::string("unknown type ") + attribute.value()};
            } else if (attribute.name() != kCountAttribute) {
                node.Add(FromXmlName(attribute.name()), ZelType::Attribute).value = attribute.value();
            }
        }
        // An element with children and no type stays Void, and any text beside its children is
        // dropped.
        if (!type && !node.children.empty())
            return;
        // Without a type the text is kept as it is and marked untyped, so that ConvertValue can
        // later parse it as whatever type is asked for.
        node.untyped = !type;
        node.type = type ? type->type : ZelType::Text;
        auto value = zel::ParseValue(node.type, element.child_value());
        if (!value)
            throw ReadError{element.offset_debug(), "<" + node.name + "> does not hold a value of its type"};
        node.value = std::move(*value);
    }

    std::size_t m_nodeCount = 0;
};

void AppendEscaped(std::string& xml, std::string_view text) {
    // Text made up of spaces alone is written as "&#32;" references, since a parser may drop bare
    // blanks between tags.
    const bool blank = text.find_first_not_of(' ') == std::string_view::npos;
    for (const char c : text) {
        if (c == '&')
            xml += "&amp;";
        else if (c == '<')
            xml += "&lt;";
        else if (c == '>')
            xml += "&gt;";
        else if (c == '"')
            xml += "&quot;";
        else if (blank || static_cast<unsigned char>(c) < ' ')
            xml += "&#" + std::to_string(c) + ';';
        else
            xml += c;
    }
}

void AppendAttribute(std::string& xml, std::string_view name, std::string_view text) {
    xml.append(" ").append(name).append("=\"");
    AppendEscaped(xml, text);
    xml += '"';
}

void AppendElement(std::string& xml, const ZelNode& node, std::size_t depth) {
    const zel::TypeInfo& type = *zel::FindType(node.type);
    const std::string name = ToXmlName(node.name);
    xml += '<' + name;
    // A leaf without a type would be read back as untyped text, so even a Void leaf states its
    // type. With children it is the other way round: no type means Void.
    if (node.children.empty() ? !node.untyped : node.type != ZelType::Void)
        AppendAttribute(xml, kTypeAttribute, type.name);
    // A single element needs no count. An s32 value of 12 bytes gets a count of 3, and an empty
    // one a count of 0.
    if (type.width > 0 && node.value.size() != type.width)
        AppendAttribute(xml, kCountAttribute, std::to_string(node.value.size() / type.width));
    for (const auto& attribute : node.attributes)
        AppendAttribute(xml, ToXmlName(attribute->name), attribute->value);
    xml += '>';
    AppendEscaped(xml, zel::FormatValue(node.type, node.value));

    // Indentation beside a value would become part of it.
    const bool indent = node.value.empty() && !node.children.empty();
    for (const auto& child : node.children) {
        if (indent)
            xml.append("\n").append(2 * (depth + 1), ' ');
        AppendElement(xml, *child, depth + 1);
    }
    if (indent)
        xml.append("\n").append(2 * depth, ' ');
    xml += "</" + name + '>';
}

}  // namespace

ZelTree zel_property_read_memory(std::string_view xml, std::string* error) {
    try {
        // Checked before any parsing, so that an oversized document costs no memory for its nodes.
        if (std::ssize(xml) > kLargestDocument)
            throw ReadError{0, "the document is too large"};
        if (const std::size_t zero = FindZeroReference(xml); zero != std::string_view::npos)
            throw ReadError{static_cast<std::ptrdiff_t>(zero), "a character reference to 0, which no text may hold"};
        // Claiming UTF-8 makes the parser pass all bytes through. It never expands a document's own entities.
        pugi::xml_document document;
        // The flag parse_ws_pcdata_single keeps blank text when it is an element's sole content
        // and drops the indentation between elements. load_buffer works on a copy, which leaves
        // xml intact for counting lines below.
        const auto parsed = document.load_buffer(xml.data(), xml.size(),
                                                 pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata_single,
                                                 pugi::encoding_utf8);
        if (!parsed)
            throw ReadError{parsed.offset, parsed.description()};
        ZelTree tree = zel_property_create();
        Reader().ReadChildren(document, *tree, 0);
        return tree;
    } catch (const ReadError& failure) {
        if (error) {
            const auto line = 1 + std::ranges::count(xml.substr(0, failure.offset), '\n');
            *error = "line " + std::to_string(line) + ": " + failure.what;
        }
        return nullptr;
    }
}

ZelTree zel_property_read_file(std::string_view path, std::string* error) {
    const std::optional<std::string> xml = zel::ReadDocument(path, error);
    return xml ? zel_property_read_memory(*xml, error) : nullptr;
}

namespace zel {

std::optional<std::string> ReadDocument(std::string_view path, std::string* error) {
    const auto status = zel_fs_stat(path);
    std::optional<std::string> xml;
    if (status && status->size > kLargestDocument) {
        if (error)
            *error = "is " + std::to_string(status->size) + " bytes, more than the " +
                     std::to_string(kLargestDocument) + " that a document may have";
    } else if (xml = status ? ReadFileStart(path, kLargestDocument + 1) : std::nullopt; !xml && error)
        *error = "cannot be read";
    return xml;
}

}  // namespace zel

std::string zel_property_write(const ZelNode* node) {
    std::string xml = "<?xml version=\"1.0\"?>\n";
    if (!node || node->type == ZelType::Attribute)
        return xml;
    // A node without a parent counts as the root of a tree: its children are written side by side
    // and it is not written itself. Any other node is written as the one top element.
    for (const ZelNode* root : node->parent ? std::vector{const_cast<ZelNode*>(node)} : zel::Children(node)) {
        AppendElement(xml, *root, 0);
        xml += '\n';
    }
    return xml;
}

int zel_property_write_file(const ZelNode* node, std::string_view path) {
    // Refused here because zel_property_write would return a bare header for null, which would
    // then replace the file's content.
    if (!node)
        return kZelErrorInvalid;
    return zel::WriteFile(path, zel_property_write(node)) ? 0 : kZelErrorIo;
}
