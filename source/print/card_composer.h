#pragma once

#include <memory>

struct PrintOptionBlock;
struct ZedizozCardEntry;
namespace gfx {
struct Image;
}

namespace print {

/// Draws cards off screen. Main thread only.
class ICardComposer {
public:
    virtual ~ICardComposer() = default;

    /// The 712 x 1072 page; empty when the options are unusable or something that the page needs is missing. It loads
    /// all that it shows, and waits for it.
    virtual gfx::Image Compose(const ZedizozCardEntry& card, const PrintOptionBlock& options) = 0;
};

/// The one that draws with the 2D engine; it must go before the engine stops.
std::unique_ptr<ICardComposer> MakeCardComposer();

}  // namespace print
