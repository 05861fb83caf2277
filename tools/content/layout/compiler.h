#pragma once

#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "tools/content/layout/box.h"
#include "tools/content/layout/item.h"
#include "tools/content/layout/library.h"

namespace content {

/// Turns expanded <symbol> and <image> elements into a draft, each when it is first asked for.
class Compiler {
public:
    /// The elements and the library must outlive the compiler.
    Compiler(std::span<const Element> declarations, Library& library);

    /// The draft's index of what is declared under that name; `user` is blamed when nothing is.
    int Symbol(const std::string& name, const Location& user);
    int Image(const std::string& name, const Location& user);
    void CompileAll();

    /// An <image> element as one bitmap, with `density` pixels to the unit.
    Bitmap Flatten(const Element& image, float density = 1) const;

    const Draft& GetDraft() const { return m_draft; }

private:
    /// The coordinates and the timeline in which elements are placed.
    struct Stage {
        const Timeline& timeline;
        Size size;
        float density = 1;  ///< Pixels on the screen per unit, which is how finely to draw.
    };
    using Items = std::vector<Item>;

    const Element& Declaration(const std::string& tag, const std::string& name, const Location& user) const;
    format::Symbol CompileSymbol(const Element& declaration, float density);
    Items CompileChildren(const Element& parent, const Stage& stage);
    Items CompileElement(const Element& element, const Stage& stage);
    Items CompileContent(const Element& element, const Stage& stage);
    Items CompileCaption(const Element& text, const Stage& stage);
    Items CompileDrawing(const Element& svg, const Stage& stage);
    Box ReadElementBox(const Element& element, Size parent) const;
    Stance ReadStance(const Element& element, const Box& box, const Timeline& timeline);

    std::span<const Element> m_declarations;
    Library& m_library;
    Draft m_draft;
    std::map<const Element*, int> m_compiled;
    std::set<const Element*> m_underWay;
    std::map<std::string, Items> m_drawn;  ///< Captions and drawings, by all that shapes them.
};

}  // namespace content
