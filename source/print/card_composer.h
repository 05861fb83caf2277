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

    /// Makes what the first render would: the page's target, the draw states of a page of the catalogue's test card
    /// and of a text, and the buffer that reads it back, for a frame that may take long. Once is enough; later calls do
    /// nothing.
    virtual void Prepare() = 0;
    /// Builds the page of a card, with all that it shows loaded (it waits for that), so that the frame which renders it
    /// has nothing to load. False when the options are unusable or something that the page needs is missing. A page
    /// laid out before and not rendered is let go of.
    virtual bool LayOut(const ZedizozCardEntry& card, const PrintOptionBlock& options) = 0;
    /// Gives the next of the pictures that the page laid out last shows its storage on the device, so that the frame
    /// which draws the page has none to make; false once none is left.
    virtual bool PrepareNextPicture() = 0;
    /// Draws the page laid out last into the target, and lets go of it; the software rasteriser goes on with it after
    /// the frame. False without a page, or when something that it needs is missing.
    virtual bool Draw() = 0;
    /// The 712 x 1072 page drawn last, read back into storage that the composer keeps from one card to the next, until
    /// the next render; a page laid out and not drawn is drawn first. Empty without either.
    virtual const gfx::Image& Render() = 0;

    /// Lays out and renders in one go.
    gfx::Image Compose(const ZedizozCardEntry& card, const PrintOptionBlock& options);
};

/// The one that draws with the 2D engine; it must go before the engine stops.
std::unique_ptr<ICardComposer> MakeCardComposer();

}  // namespace print
