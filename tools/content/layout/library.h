#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/content/frame/job.h"
#include "tools/content/frame/xml.h"

namespace content {

/// Each part from 0 to 1.
struct Color {
    float red = 1, green = 1, blue = 1, alpha = 1;
};

/// The templates, values and colours that layouts can name: the kit's, and over them a package's
/// own. A job comes to depend only on the kit files whose definitions it uses.
class Library {
public:
    explicit Library(Job& job);

    /// Takes the <define>, <set> and <palette> elements of a source and gives the others.
    std::vector<Element> Load(const std::string& file);

    /// Null when there is none of that name. The kit's templates use each other, whatever a package defines.
    const Element* FindTemplate(const std::string& tag, bool forKit);
    const std::string* FindValue(const std::string& name);

    /// A palette name or "#RRGGBB", either with an optional "/percent" of opacity.
    std::optional<Color> FindColor(const std::string& text);
    Color GetColor(const std::string& text, const Location& where);

    /// The root of NAME.svg, which lies beside the source that names it or in the kit's shapes.
    Element ReadShape(const std::string& name, const Location& where);

    static bool IsInKit(const Location& where);

private:
    template <typename T>
    struct Entry {
        T value;
        Location where;
    };
    template <typename T>
    using Table = std::map<std::string, Entry<T>>;

    std::vector<Element> TakeDefinitions(Element root);
    template <typename T>
    static void Define(Table<T>& table, const std::string& name, T value, const Location& where);
    template <typename T>
    const T* Use(const Table<T>& table, const std::string& name);

    Job& m_job;
    Table<Element> m_kitTemplates;
    Table<Element> m_ownTemplates;
    Table<std::string> m_values;
    Table<std::string> m_colors;
};

}  // namespace content
