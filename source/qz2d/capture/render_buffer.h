#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qz2d/capture/priority_range_target.h"
#include "qz2d/layers/layer.h"
#include "qz2d/render/ink_record.h"
#include "qz2d/render/kept_cells.h"

/// An atlas of layers and sprites: each gets a cell of one texture, all are drawn into it in one capture a frame, and
/// their users then draw the cells as textured quads. Cells are packed in columns and are never used twice.
class CVemRenderBuffer : public CPriorityRangeRenderTarget {
public:
    struct Area {
        float left = 0, top = 0, width = 0, height = 0;
        bool operator==(const Area&) const = default;
    };

    struct CBufferedLayer {
        /// uvRect by its four edges.
        QZ2D::Bounds GetTextureBounds() const {
            return {uvRect.left, uvRect.left + uvRect.width, uvRect.top, uvRect.top + uvRect.height};
        }

        CVemRenderBuffer* owner = nullptr;
        QZ2D::LayerPtr layer;  ///< It has either this or the sprite.
        QZ2D::LayerPtr sprite;
        float phase = 0;  ///< In whole runs of the animation.
        Area uvRect;      ///< The cell, in texture coordinates.
        Area localRect;   ///< The cell, in pixels from the centre of the scaled content.
        int tag = 0;      ///< The creator's own.
    };
    using Item = std::shared_ptr<CBufferedLayer>;

    CVemRenderBuffer();
    ~CVemRenderBuffer() override;

    bool CreateBuffer(int width, int height, int low, int high);
    bool CreateBufferForPriority(int width, int height, int priority);
    /// Items that their users still hold stay alive.
    void Release() override;
    bool BeginCapture() override;
    bool EndCapture() override;
    /// Where the last capture drew, in pixels of the texture; the rest of the texture is clear.
    const QZ2D::InkRecord& GetInk() const { return m_ink; }
    /// Which cells the last capture left as they were.
    const QZ2D::KeptCells& GetKeptCells() const { return m_kept; }

    /// While it is on, a capture makes the lower levels anew only in the parts named since the one before, and the
    /// rest keeps what it had. For users that say where they will read them in each frame.
    void SetMipsOnDemand(bool on) { m_mipsOnDemand = on; }
    /// In texels of level 0.
    void NeedLowerLevels(const gfx::Rect& area);
    /// While nobody sees what its pictures are drawn into, as a hidden preview's field: its captures draw nothing and
    /// leave its layers unpainted, and the texture, its ink and its cells keep what the last capture left, so that
    /// the next capture after it keeps what it may.
    void SetUnseen(bool unseen);

    // Null without a texture, for what no loaded package has, and, with a warning, when there is no room.

    /// The offset leaves room at the left and top of the content, and the margin at its right and bottom.
    Item CreateLayer(int package, std::string_view symbol, int tag, float scaleX, float scaleY, float phase = 0,
                     int offsetX = 0, int offsetY = 0, int marginX = 0, int marginY = 0);
    Item GetOrCreateLayer(int package, std::string_view symbol, int tag, float scale, float phase = 0, int offsetX = 0,
                          int offsetY = 0);
    /// The picture may be in any package: the number only tells sprites apart.
    Item CreateSprite(int package, std::string_view picture, int tag, float scaleX, float scaleY);
    Item GetOrCreateSprite(int package, std::string_view picture, int tag, float scale);

    // The latest of that name, or null.
    Item FindLayer(int package, std::string_view symbol) const { return m_layers.Find(package, symbol); }
    Item FindSprite(int package, std::string_view picture) const { return m_sprites.Find(package, picture); }

    /// Shows each layer that many runs into its animation, plus its own phase.
    void SetLayerPhase(float runs);

private:
    struct Items {
        Item Find(int package, std::string_view name) const;
        Item Add(int package, std::string_view name, const Item& item);

        std::vector<Item> inOrder;
        std::map<int, std::map<std::string, Item, std::less<>>> index;
    };

    struct Cursor {
        int x = 0, y = 0;
        int columnWidth = 0;
    };

    std::span<const gfx::Rect> UsedAreas() const override { return m_used; }
    std::span<const gfx::Rect> AreasToClear() const override;
    std::span<const gfx::Rect> AreasToMip() const override { return m_levelsToMake; }
    void NoteUsed(const QZ2D::Rect& cell);
    std::optional<QZ2D::Rect> TakeCell(int width, int height);
    bool Place(CBufferedLayer& item, std::string_view name, QZ2D::PointF scale, QZ2D::Point offset);

    Cursor m_cursor;
    /// A few rectangles that cover all cells. Nothing is drawn into the rest, which needs no clearing nor mip levels.
    std::vector<gfx::Rect> m_used;
    Items m_layers;
    Items m_sprites;
    QZ2D::InkRecord m_ink;
    std::vector<gfx::Rect> m_inked;    ///< A few rectangles around the ink.
    std::vector<gfx::Rect> m_toClear;  ///< Before a capture that keeps nothing.
    /// Cells that hold what they held in the last capture are neither cleared nor drawn again.
    QZ2D::KeptCells m_kept;
    bool m_keeps = false;  ///< Whether this capture keeps cells.
    bool m_mipsOnDemand = false;
    bool m_unseen = false;
    std::vector<gfx::Rect> m_mipsNeeded;
    std::vector<gfx::Rect> m_levelsToMake;  ///< At the end of a capture.
};
