/*
 * Turns XML text into a tree of Element values and back. ParseXml lets pugixml parse, then Reader
 * copies the nodes recursively into Elements that own their strings, and works out the line of
 * each from its offset in the text. The accessors work on that copy, and their failures throw with
 * the element's place. WriteXml walks the tree to make text again.
 */
#include "tools/content/frame/xml.h"

#include <algorithm>
#include <pugixml.hpp>

#include "tools/content/frame/text.h"

namespace content {
namespace {

constexpr int kMaxDepth = 100;

class Reader {
public:
    Reader(const std::string& text, const std::string& file) : m_file(file) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n')
                m_lineEnds.push_back(static_cast<std::ptrdiff_t>(i));
        }
    }

    Location At(std::ptrdiff_t offset) const {
        const auto linesBefore = std::ranges::lower_bound(m_lineEnds, offset) - m_lineEnds.begin();
        return {m_file, static_cast<int>(linesBefore) + 1};
    }

    Element Convert(const pugi::xml_node& node, int depth) const {
        Element element;
        element.tag = node.name();
        // Set before the checks below, because Fail reports this place.
        element.where = At(node.offset_debug());
        // The root has depth 0. Testing before the children are visited bounds the recursion.
        if (depth > kMaxDepth)
            element.Fail("elements are nested too deeply");
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            if (element.Has(attribute.name()))
                element.Fail(std::string("the attribute ") + attribute.name() + " is given twice");
            element.attributes.emplace_back(attribute.name(), attribute.value());
        }
        // Character data around children is joined: "x", a child and "y" give the text "xy", and
        // where the child stood is lost.
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() == pugi::node_element)
                element.children.push_back(Convert(child, depth + 1));
            else
                element.text += child.value();
        }
        element.text = Trim(element.text);
        return element;
    }

private:
    // Only a reference: the string given to the constructor must outlive the Reader.
    const std::string& m_file;
    std::vector<std::ptrdiff_t> m_lineEnds;
};

std::string Escape(std::string text) {
    // The ampersand goes first; later it would also hit those of &lt; and &quot; and escape them
    // twice.
    text = ReplaceAll(std::move(text), "&", "&amp;");
    text = ReplaceAll(std::move(text), "<", "&lt;");
    return ReplaceAll(std::move(text), "\"", "&quot;");
}

}  // namespace

// The pointer leads into `attributes`, so it holds only until they are changed, as by Set or
// Remove.
const std::string* Element::Find(std::string_view name) const {
    for (const auto& [key, value] : attributes) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

const std::string& Element::Get(std::string_view name) const {
    const std::string* value = Find(name);
    if (!value)
        Fail("<" + tag + "> needs the attribute " + std::string(name));
    return *value;
}

std::string Element::Get(std::string_view name, std::string_view fallback) const {
    const std::string* value = Find(name);
    return value ? *value : std::string(fallback);
}

double Element::Number(std::string_view name) const {
    return ParseNumber(Get(name), where);
}

// The fallback covers absence only; an attribute that is present but not a number still throws.
double Element::Number(std::string_view name, double fallback) const {
    return Has(name) ? Number(name) : fallback;
}

void Element::Set(std::string_view name, std::string value) {
    // Removing first keeps the name unique. A replaced attribute moves to the end, also in what
    // WriteXml writes.
    Remove(name);
    attributes.emplace_back(name, std::move(value));
}

void Element::Remove(std::string_view name) {
    std::erase_if(attributes, [&](const auto& attribute) { return attribute.first == name; });
}

void Element::Allow(std::initializer_list<std::string_view> lists) const {
    // Spaces around the names make the search match whole ones: in " x width ", "wid" is not
    // found.
    std::string known = " ";
    for (const std::string_view list : lists)
        known += std::string(list) + " ";
    for (const auto& [name, value] : attributes) {
        if (known.find(" " + name + " ") == std::string::npos)
            Fail("<" + tag + "> has no attribute " + name + "; it takes: " + Trim(known));
    }
}

void Element::Fail(const std::string& message) const {
    throw SourceError(where, message);
}

Element ParseXml(const std::string& text, const std::string& file) {
    const Reader reader(text, file);
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw SourceError(reader.At(result.offset), result.description());
    return reader.Convert(document.document_element(), 0);
}

// Adds no line breaks or indentation, and puts an element's text before its children, wherever it
// stood in the source.
std::string WriteXml(const Element& element) {
    std::string text = "<" + element.tag;
    for (const auto& [name, value] : element.attributes)
        text += " " + name + "=\"" + Escape(value) + "\"";
    text += ">" + Escape(element.text);
    for (const Element& child : element.children)
        text += WriteXml(child);
    return text + "</" + element.tag + ">";
}

}  // namespace content
