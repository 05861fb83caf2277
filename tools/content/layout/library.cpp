/*
 * Keeps the definitions that layouts can name and resolves names to them. The constructor fills
 * the tables from the kit, and Load then lays a source's definitions over those, so the kit has to
 * come first. Lookups by name go through Use, which reads the defining file through the job only
 * when the name is needed. Colours add parsing to such a lookup, while shapes are looked for as
 * files.
 */
#include "tools/content/layout/library.h"

#include <algorithm>
#include <charconv>

#include "tools/content/frame/text.h"

namespace content {
namespace {

constexpr char kKitFolder[] = "kit";
constexpr char kShapeFolder[] = "kit/shapes/";
constexpr std::string_view kReservedTags[] = {"symbol", "image", "clip", "text", "svg", "mask", "repeat", "children"};

// Searches the whole subtree, the element itself included.
bool PlacesChildren(const Element& element) {
    return element.tag == "children" || std::ranges::any_of(element.children, PlacesChildren);
}

// Takes just the seven-character form: #FF8000 gives red 1, green 128/255 and blue 0, with alpha
// left at 1. A character that is no hex digit stops the parse early and gives nothing.
std::optional<Color> ParseHexColor(std::string_view text) {
    constexpr std::string_view kForm = "#RRGGBB";
    unsigned bits = 0;
    if (text.size() != kForm.size() || text[0] != '#' ||
        std::from_chars(text.begin() + 1, text.end(), bits, 16).ptr != text.end())
        return std::nullopt;
    return Color{(bits >> 16) / 255.0f, (bits >> 8 & 255) / 255.0f, (bits & 255) / 255.0f};
}

}  // namespace

// Untracked reads keep the job from depending on the whole kit; Use makes the tracked read later.
Library::Library(Job& job) : m_job(job) {
    for (const std::string& file : job.Untracked().Files(kKitFolder, ".xml")) {
        for (const Element& other : TakeDefinitions(ParseXml(job.Untracked().Read(file), file)))
            other.Fail("the kit holds only <define>, <set> and <palette>");
    }
}

std::vector<Element> Library::Load(const std::string& file) {
    return TakeDefinitions(ParseXml(m_job.Read(file), file));
}

std::vector<Element> Library::TakeDefinitions(Element root) {
    std::vector<Element> others;
    for (Element& element : root.children) {
        if (element.tag == "set" || element.tag == "palette") {
            for (const auto& [name, value] : element.attributes)
                Define(element.tag == "set" ? m_values : m_colors, name, value, element.where);
        } else if (element.tag == "define") {
            const std::string tag = element.Get("tag");
            const auto body = std::ranges::find_if(element.children, [](const Element& e) { return e.tag != "set"; });
            if (body == element.children.end())
                element.Fail("the template is empty");
            if (std::ranges::count(kReservedTags, tag) > 0)
                element.Fail("<" + tag + "> is built in");
            // A template that does not say where children go gets a place for them at the end of
            // its body, the first child that is not a set.
            if (!PlacesChildren(element))
                body->children.push_back({.tag = "children", .where = body->where});
            element.Remove("tag");
            Define(IsInKit(element.where) ? m_kitTemplates : m_ownTemplates, tag, element, element.where);
        } else {
            others.push_back(std::move(element));
        }
    }
    return others;
}

template <typename T>
void Library::Define(Table<T>& table, const std::string& name, T value, const Location& where) {
    // A package's entry replaces one from the kit, but two entries from the same side clash.
    const auto earlier = table.find(name);
    if (earlier != table.end() && IsInKit(earlier->second.where) == IsInKit(where))
        throw SourceError(where, name + " is defined already at " + earlier->second.where.Text());
    table.insert_or_assign(name, Entry<T>{std::move(value), where});
}

template <typename T>
const T* Library::Use(const Table<T>& table, const std::string& name) {
    const auto found = table.find(name);
    if (found == table.end())
        return nullptr;
    // The text is not needed here; the call makes the job depend on the defining file. The pointer
    // returned leads into the table, so a later definition of the same name changes what it shows.
    m_job.Read(found->second.where.file);
    return &found->second.value;
}

const Element* Library::FindTemplate(const std::string& tag, bool forKit) {
    return Use(!forKit && m_ownTemplates.contains(tag) ? m_ownTemplates : m_kitTemplates, tag);
}

const std::string* Library::FindValue(const std::string& name) {
    return Use(m_values, name);
}

std::optional<Color> Library::FindColor(const std::string& text) {
    const std::vector<std::string> parts = Split(text, '/');
    const std::string* named = Use(m_colors, parts[0]);
    // A palette entry must itself be plain #RRGGBB, as its text is neither split nor looked up
    // again.
    std::optional<Color> color = ParseHexColor(named ? *named : parts[0]);
    for (std::size_t i = 1; color && i < parts.size(); ++i) {
        const auto percent = ToNumber(parts[i]);
        if (!percent)
            return std::nullopt;
        // Opacities multiply: #FF8000/50/50 ends with alpha 0.25.
        color->alpha *= static_cast<float>(*percent / 100);
    }
    return color;
}

Color Library::GetColor(const std::string& text, const Location& where) {
    const auto color = FindColor(text);
    if (!color)
        throw SourceError(where, "\"" + text + "\" is neither a colour of the palette nor #RRGGBB");
    return *color;
}

Element Library::ReadShape(const std::string& name, const Location& where) {
    // The folder of the naming source is tried first, so a shape there hides the kit's of the same
    // name.
    for (const std::string& folder : {FolderOf(where.file) + "/", std::string(kShapeFolder)}) {
        const std::string file = folder + name + ".svg";
        if (m_job.Exists(file))
            return ParseXml(m_job.Read(file), file);
    }
    throw SourceError(where, "there is no " + name + ".svg here or in content/" + kShapeFolder);
}

bool Library::IsInKit(const Location& where) {
    return where.file.starts_with(std::string(kKitFolder) + "/");
}

}  // namespace content
