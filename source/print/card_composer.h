#pragma once

#include <memory>

struct PrintOptionBlock;
struct ZedizozCardEntry;
namespace gfx {
struct Image;
}

namespace print {

/// Draws cards off screen, one page at a time. Main thread only.
class ICardComposer {
public:
    virtual ~ICardComposer() = default;

    /// Makes what the first render would: the page's target, the draw states of its texts and the buffer that reads it
    /// back, for a frame that may take long. Once is enough; later calls do nothing.
    virtual void Prepare() = 0;
    /// Builds the page of a card, with all that it shows loaded (it waits for that), so that the frame which renders it
    /// has nothing to load. False when the options are unusable or something that the page needs is missing. A page
    /// laid out before and not rendered is let go of.
    virtual bool LayOut(const ZedizozCardEntry& card, const PrintOptionBlock& options) = 0;
    /// The 712 x 1072 page laid out last, which it then lets go of; empty without one.
    virtual gfx::Image Render() = 0;

    /// Both in one go.
    gfx::Image Compose(const ZedizozCardEntry& card, const PrintOptionBlock& options);
};

/// The one that draws with the 2D engine; it must go before the engine stops.
std::unique_ptr<ICardComposer> MakeCardComposer();

}  // namespace print
