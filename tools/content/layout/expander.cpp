/*
 * Rewrites a tree of layout elements recursively into a flat set of built-in ones. Each source
 * element has its condition tested, its variables filled in and its tag looked at, which decides
 * whether its children, a template's body or a shape file are expanded next. Scope carries what
 * depends on where an element was written, Parent what depends on where its output lands, and the
 * two part ways inside templates. Both are handed down by value where they change, so a change
 * reaches later siblings and descendants but not the level above.
 */
#include "tools/content/layout/expander.h"

#include <algorithm>
#include <utility>

#include "tools/content/frame/text.h"
#include "tools/content/layout/box.h"
#include "tools/content/layout/expression.h"

namespace content {
namespace {

// Bounds both the nesting of elements and the chain of library values that refer to each other,
// which share the counter in Parent.
constexpr int kMaxDepth = 64;
constexpr int kMaxRepeats = 4096;
/// The default of a template's parameter that has to be given.
constexpr std::string_view kRequired = "?";
/// Attributes whose fields are expressions even without braces.
constexpr std::string_view kGeometry[] = {"box", "at", "size", "points"};

using Variables = std::map<std::string, std::string>;

/// What follows the text: variables are those of the place where an element was written.
struct Scope {
    // A name found here hides the built-in W, H and preview and the library's values.
    Variables variables;
    /// Inside a template: the children of the element that used it, and their own scope.
    const std::vector<Element>* callerChildren = nullptr;
    // Points at the caller's own scope, which lives only as long as the Instantiate call.
    const Scope* callerScope = nullptr;
    /// Inside a kit template: the use of it, which is the place that an author can mend.
    std::optional<Location> blame;
};

/// What follows the result: the element that the output goes into.
struct Parent {
    // What W and H stand for: the inner size of the enclosing box, or the screen at the top.
    Size size = kScreenSize;
    bool isDrawing = false;  ///< Inside <svg>, where tags are SVG's own.
    int depth = 0;
};

/// "1..4", "a b c", or "one thing|another" where values have spaces or are empty.
std::vector<std::string> ListValues(const std::string& list, const Location& where) {
    // With a bar present, ranges are not expanded: "1..3|x" contains the text 1..3.
    if (list.find('|') != std::string::npos)
        return Split(list, '|');
    std::vector<std::string> values;
    for (const std::string& word : Words(list)) {
        const auto dots = word.find("..");
        const auto first = ToNumber(word.substr(0, dots));
        // A word whose part before the dots is no number is kept as plain text.
        if (dots == std::string::npos || !first) {
            values.push_back(word);
            continue;
        }
        // Ranges run either way in steps of one: "4..1" has the distance -3 and gives 4, 3, 2, 1.
        // When the distance is not whole the end is left out, so "0.5..3" gives 0.5, 1.5, 2.5.
        const double distance = ParseNumber(word.substr(dots + 2), where) - *first;
        if (std::abs(distance) >= kMaxRepeats)
            throw SourceError(where, "the range " + word + " is too long");
        for (int step = 0; step <= std::abs(distance); ++step)
            values.push_back(FormatNumber(*first + std::copysign(step, distance)));
    }
    return values;
}

/// One set of variables per round of each="i=1..3; name=a b c", with n counting from 0.
std::vector<Variables> Rounds(const std::string& each, const Location& where) {
    std::vector<Variables> rounds;
    bool isFirst = true;
    for (const std::string& clause : Split(each, ';')) {
        const auto equals = clause.find('=');
        if (equals == std::string::npos)
            throw SourceError(where, "each must be \"name=values; name=values\"");
        const std::vector<std::string> values = ListValues(clause.substr(equals + 1), where);
        // The first list sets the number of rounds and the later ones must match it. The exchange
        // stands first in the condition so that the flag is cleared whatever the sizes are.
        if (!std::exchange(isFirst, false) && values.size() != rounds.size())
            throw SourceError(where, "the lists of each differ in length");
        rounds.resize(values.size());
        for (std::size_t n = 0; n < values.size(); ++n) {
            // Since emplace leaves an existing entry alone, a clause that itself names n replaces
            // the counter, and later clauses do not bring the counter back.
            rounds[n].emplace("n", std::to_string(n));
            rounds[n][Trim(clause.substr(0, equals))] = values[n];
        }
    }
    return rounds;
}

/// "a=b" and "a!=b" compare texts; anything else holds unless it is empty or 0.
bool Holds(const std::string& condition) {
    const auto equals = condition.find('=');
    if (equals == std::string::npos)
        return !condition.empty() && condition != "0";
    // The flag also serves as a number that cuts the exclamation mark off the left side: in "a!=b"
    // the equals sign is at 2, so the left text is the first 1 character.
    const bool negated = equals > 0 && condition[equals - 1] == '!';
    return (Trim(condition.substr(0, equals - negated)) == Trim(condition.substr(equals + 1))) != negated;
}

bool Mentions(const Element& element, std::string_view text) {
    return element.text.find(text) != std::string::npos ||
           std::ranges::any_of(element.children, [&](const Element& child) { return Mentions(child, text); });
}

/// The attributes of a template's use that are not parameters go to the template's first element.
void HandOver(const Element& use, Element& target) {
    // Animations add up, so the template's own and the user's are joined by a semicolon; any other
    // attribute of the use replaces the template's.
    for (const auto& [name, value] : use.attributes)
        target.Set(name, name == "anim" && target.Has(name) ? target.Get(name) + "; " + value : value);
    // The use's box already gives a position, and the template's own at would compete with it.
    if (use.Has("box") && !use.Has("at"))
        target.Remove("at");
    if (!use.text.empty())
        target.text = use.text;
}

class Expander {
public:
    Expander(Library& library, Purpose purpose) : m_library(library), m_purpose(purpose) {}

    // The scope is a copy that <set> elements change as the list is walked, so a variable holds
    // for the siblings after it and all they contain. Likewise the depth counts levels, not
    // siblings. When given, `use` goes to the first element that is not a <set>, in each of its
    // rounds, and is then cleared.
    void ExpandAll(const std::vector<Element>& sources, Scope scope, Parent parent, std::vector<Element>& out,
                   const Element* use = nullptr) {
        ++parent.depth;
        for (const Element& source : sources) {
            // Errors are laid at the use for the element that takes its attributes, otherwise at
            // the kit template's user if there is one, and else at the element itself.
            const Location where = use && source.tag != "set" ? use->where : scope.blame.value_or(source.where);
            if (parent.depth > kMaxDepth)
                throw SourceError(where, "templates are nested too deeply; does one use itself?");
            if (source.tag == "set") {
                Assign(source, scope, parent, where);
                continue;
            }
            if (source.Has("each")) {
                for (Variables& round : Rounds(Fill(source.Get("each"), scope, parent, where), where)) {
                    Scope inner = scope;
                    // Merging takes over only names that the round lacks, so the round's variables
                    // hide outer ones of the same name. Each round starts from a fresh copy of the
                    // scope.
                    round.merge(inner.variables);
                    inner.variables = std::move(round);
                    ExpandOne(source, inner, parent, where, use, out);
                }
            } else {
                ExpandOne(source, scope, parent, where, use, out);
            }
            use = nullptr;
        }
    }

private:
    // Looks in the scope first, then at the built-in names, then in the library. A library value
    // is filled in with an empty scope: it may use W, H, preview and other library values, but not
    // the variables of the place that asks. `parent` is a copy, so the raised depth follows only
    // this chain of values and a circular one ends in an error.
    std::string Lookup(const std::string& name, const Scope& scope, Parent parent, const Location& where) {
        if (const auto found = scope.variables.find(name); found != scope.variables.end())
            return found->second;
        if (name == "W" || name == "H")
            return FormatNumber(name == "W" ? parent.size.width : parent.size.height);
        if (name == "preview")
            return m_purpose == Purpose::Preview ? "1" : "0";
        const std::string* value = m_library.FindValue(name);
        if (!value)
            throw SourceError(where, "nothing is called " + name);
        if (++parent.depth > kMaxDepth)
            throw SourceError(where, "the value of " + name + " contains itself");
        return Fill(*value, {}, parent, where);
    }

    // The returned function holds references, so it must not outlive the scope, parent and
    // location passed in.
    VariableLookup LookupIn(const Scope& scope, const Parent& parent, const Location& where) {
        return [this, &scope, &parent, &where](const std::string& name) { return Lookup(name, scope, parent, where); };
    }

    std::string Fill(const std::string& text, const Scope& scope, const Parent& parent, const Location& where) {
        return Substitute(text, LookupIn(scope, parent, where), where);
    }

    bool IsWanted(const Element& source, const Scope& scope, const Parent& parent, const Location& where) {
        return Holds(Fill(source.Get("if", "1"), scope, parent, where));
    }

    void Assign(const Element& set, Scope& scope, const Parent& parent, const Location& where) {
        if (!IsWanted(set, scope, parent, where))
            return;
        // Values are stored one by one, so a later attribute sees an earlier one: with a="1"
        // b="{a}2", b is 12. Filling before storing lets i="{i+1}" count up from the old value.
        for (const auto& [name, value] : set.attributes) {
            if (name == "if")
                continue;
            std::string filled = Fill(value, scope, parent, where);
            scope.variables[name] = std::move(filled);
        }
    }

    /// The element without its children, with variables filled in.
    Element Resolve(const Element& source, const Scope& scope, const Parent& parent, const Location& where) {
        Element element{.tag = source.tag, .where = where};
        // The braces of a style sheet are part of its syntax and would otherwise be taken for
        // expressions.
        element.text = source.tag == "style" ? source.text : Fill(source.text, scope, parent, where);
        for (const auto& [name, written] : source.attributes) {
            if (name == "each" || name == "if")
                continue;
            std::string value = Fill(written, scope, parent, where);
            // Braces are already filled in here, and what remains is worked out field by field: in
            // a parent 200 wide, "0 0 W/2 40" becomes 0 0 100 40. A drawing's own attributes are
            // left out, as names such as points belong to SVG there.
            if (!parent.isDrawing && std::ranges::count(kGeometry, name) > 0) {
                for (const std::string& field : Words(std::exchange(value, {}))) {
                    value += field == kCentred ? field
                                               : FormatNumber(Evaluate(field, LookupIn(scope, parent, where), where));
                    value += ' ';
                }
            }
            element.attributes.emplace_back(name, std::move(value));
        }
        return element;
    }

    void ExpandOne(const Element& source, const Scope& scope, const Parent& parent, const Location& where,
                   const Element* use, std::vector<Element>& out) {
        // The condition comes before the attributes are resolved, so an element that is not wanted
        // may mention variables that do not exist.
        if (!IsWanted(source, scope, parent, where))
            return;
        Element element = Resolve(source, scope, parent, where);
        // Must come before the tag is acted on: if the template's first element is itself a use of
        // a template, the attributes are passed on through it.
        if (use)
            HandOver(*use, element);

        if (element.tag == "repeat") {
            element.Allow({});
            // Writes straight into the surrounding output, so <repeat> leaves no element behind
            // and does not change W and H.
            ExpandAll(source.children, scope, parent, out);
        } else if (element.tag == "children") {
            if (!scope.callerChildren)
                element.Fail("<children> belongs in a template");
            // The caller's children see the caller's variables, but W and H are those of the box
            // around <children>.
            ExpandAll(*scope.callerChildren, *scope.callerScope, parent, out);
        } else if (parent.isDrawing) {
            // Inside a drawing no template is looked up, and W and H stay those of the enclosing
            // <svg>.
            ExpandAll(source.children, scope, parent, element.children);
            out.push_back(std::move(element));
        } else if (const Element* definition = m_library.FindTemplate(element.tag, scope.blame.has_value())) {
            Instantiate(*definition, std::move(element), source.children, scope, parent, out);
        } else {
            // Children are measured against the inside of this element's box, and the depth
            // carries on from the level above.
            const Parent inside{ReadBox(element, parent.size).inner, element.tag == "svg", parent.depth};
            if (inside.isDrawing && element.Has("src"))
                IncludeShape(element, scope, inside);
            ExpandAll(source.children, scope, inside, element.children);
            out.push_back(std::move(element));
        }
    }

    // The body sees only the template's parameters and content, not the caller's variables. `use`
    // is a private copy: parameters are taken out of it, and what is left is handed to the first
    // element.
    void Instantiate(const Element& definition, Element use, const std::vector<Element>& children, const Scope& caller,
                     const Parent& parent, std::vector<Element>& out) {
        Scope scope{.callerChildren = &children, .callerScope = &caller};
        // A use inside another kit template already carries the outer blame as its location, so
        // nested kit templates all point at the outermost use.
        if (Library::IsInKit(definition.where))
            scope.blame = use.where;
        // Emptying the text keeps HandOver from also putting it into the first element.
        if (Mentions(definition, "{content}"))
            scope.variables["content"] = std::exchange(use.text, {});
        for (const auto& [name, fallback] : definition.attributes) {
            // Defaults are filled in the new scope in order of declaration, so a default can build
            // on the parameters before it.
            std::string value =
                use.Has(name) || fallback == kRequired ? use.Get(name) : Fill(fallback, scope, parent, use.where);
            scope.variables[name] = std::move(value);
            use.Remove(name);
        }
        ExpandAll(definition.children, std::move(scope), parent, out, &use);
    }

    // The shape becomes the first child, with the element's own children following and so painted
    // over it. Variables of the scope can be used within the shape.
    void IncludeShape(Element& svg, Scope scope, const Parent& inside) {
        Element shape = m_library.ReadShape(svg.Get("src"), svg.where);
        // Must read the width and height before they are replaced below: 24 by 24 gives "0 0 24
        // 24", which then scales to the box.
        if (!shape.Has("viewBox"))
            shape.Set("viewBox", "0 0 " + shape.Get("width") + " " + shape.Get("height"));
        shape.Set("width", "{W}");
        shape.Set("height", "{H}");
        // Errors in a shape should name the place in the shape's file; the scope is a copy, so the
        // caller keeps its blame.
        scope.blame.reset();
        ExpandAll({shape}, std::move(scope), inside, svg.children);
        svg.Remove("src");
    }

    Library& m_library;
    Purpose m_purpose;
};

}  // namespace

std::vector<Element> Expand(const std::vector<Element>& elements, Library& library, Purpose purpose) {
    std::vector<Element> expanded;
    Expander(library, purpose).ExpandAll(elements, {}, {}, expanded);
    return expanded;
}

}  // namespace content
