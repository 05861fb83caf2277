#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/gfx/image.h"
#include "host/vem/package_format.h"

namespace test {

/// A graphics package built in code. Each image gets a page of its own.
class TestPackage {
public:
    using Placement = vem::format::Placement;

    /// These give a placement, without a name, that shows what was added.
    Placement AddImage(const std::string& name, const gfx::Image& image);
    Placement AddSymbol(vem::format::Symbol symbol);
    int AddFilter(const vem::format::Filter& filter);

    /// The files of the package, by name.
    std::map<std::string, std::string> Files() const;
    /// The bytes of its .ifs file.
    std::string Archive() const;

private:
    vem::format::Package m_package;
    std::vector<std::string> m_pages;
};

/// The placement under a name, with its pivot at (x, y).
vem::format::Placement Named(std::string name, vem::format::Placement placement = {}, float x = 0, float y = 0);
/// An unnamed rectangle of one colour.
vem::format::Placement Fill(const gfx::Rect& rect, gfx::Color color = gfx::kWhite);

/// A zip file without compression.
std::string MakeZip(const std::map<std::string, std::string>& files);

}  // namespace test
