#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scroll_number.h"
#include "qz2d/binders/ul_texture.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/layer_utility.h"

/// Keeps a second layer exactly over a placeholder clip: an icon, a badge or a plate that is animated apart from the
/// layout around it. The owner calls Update each frame, and UpdateParts when it draws.
class CULComposition {
public:
    static constexpr std::size_t kMaxParts = 6;

    /// What the composition makes its own layer of.
    struct PackageRecord {
        int package = 0;
        std::string_view symbol;
        QZ2D::Priority priority = 0;
        std::uint32_t flags = GraphicUtility::kCreateDefault;
    };
    struct CreateDesc {
        QZ2D::CLayerBase* ownerLayer = nullptr;
        std::string_view clipName;
        PackageRecord record;
    };
    struct AttachDesc {
        QZ2D::CLayerBase* ownerLayer = nullptr;
        std::string_view clipName;
        QZ2D::CLayerBase* layer = nullptr;
    };

    virtual ~CULComposition() = default;

    /// Without the package or the symbol it only hides the placeholder.
    void Create(QZ2D::CLayerBase* ownerLayer, std::string_view clipName, int package, std::string_view symbol,
                QZ2D::Priority priority, std::uint32_t flags = GraphicUtility::kCreateDefault,
                QZ2D::BlendMode blendMode = QZ2D::BlendMode::Normal);
    void CreateFromRecord(QZ2D::CLayerBase* ownerLayer, std::string_view clipName, const PackageRecord& record,
                          QZ2D::BlendMode blendMode = QZ2D::BlendMode::Normal);
    /// The layer stays the caller's. Null keeps the present one.
    void Attach(QZ2D::CLayerBase* ownerLayer, std::string_view clipName, QZ2D::CLayerBase* layer,
                QZ2D::BlendMode blendMode = QZ2D::BlendMode::Normal);
    void InitFromDesc(const CreateDesc& desc) { CreateFromRecord(desc.ownerLayer, desc.clipName, desc.record); }
    void AttachFromDesc(const AttachDesc& desc) { Attach(desc.ownerLayer, desc.clipName, desc.layer); }
    void Release();

    /// Binds a picture to a clip of the second layer, until Release; the same two names give the same part. Null
    /// without a layer, or when there are six.
    CULTexture* AddPart(std::string_view clipName, std::string_view textureName = {},
                        QZ2D::Anchor alignH = QZ2D::Anchor::Keep, QZ2D::Anchor alignV = QZ2D::Anchor::Keep,
                        QZ2D::BlendMode blendMode = QZ2D::BlendMode::Normal);

    virtual void Update();
    /// False without an owner layer.
    bool UpdateParts();

    QZ2D::CLayerBase* GetOwnerLayer() const { return m_ownerLayer; }
    QZ2D::CLayerBase* GetLayer() const { return m_subLayer; }
    /// Whether the last update found the clip.
    bool IsPlaced() const { return m_placed; }
    void SetBlendMode(QZ2D::BlendMode mode) { m_blendMode = mode; }

    bool visible = true;
    bool restartOnPlace = false;  ///< Plays the layer from its start whenever the clip appears.
    QZ2D::Point offset;
    // These count when they are not negative. The first two multiply the clip's opacity; the factor wins.
    int alphaPercent = -1;
    float opacityFactor = -1;
    QZ2D::PointF scale{-1, -1};  ///< In place of the clip's.

protected:
    /// Without it the second layer is hidden.
    QZ2D::CMovieClip* FindPlaceholder();
    /// Needs the second layer.
    void Place(QZ2D::CMovieClip& clip, bool show, bool hideClip);

private:
    void UseLayer(QZ2D::CLayerBase* layer, QZ2D::LayerPtr owned);

    QZ2D::CLayerBase* m_ownerLayer = nullptr;
    std::string m_clipName;
    QZ2D::CLayerBase* m_subLayer = nullptr;
    QZ2D::LayerPtr m_ownedLayer;
    QZ2D::BlendMode m_blendMode = QZ2D::BlendMode::Normal;
    bool m_placed = false;
    std::vector<std::unique_ptr<CULTexture>> m_parts;
};

/// The value's share of the range, from 0 to 1. The range may be negative; one of 0 gives 0.
float GaugeRatio(int range, int value);

/// A composition whose layer is a gauge: a rolling number chooses its frame.
class CULGaugeComposition : public CULComposition {
public:
    struct Gauge {
        int frameCount = 0;  ///< The frame that shows the maximum.
        int maximum = 0;
        int target = 0;
        int shown = 0;
        int step = 1;
        int minimum = 0;
    };

    void AttachGauge(QZ2D::CLayerBase* ownerLayer, std::string_view clipName, QZ2D::CLayerBase* layer,
                     const Gauge& gauge, QZ2D::BlendMode blendMode = QZ2D::BlendMode::Normal);
    void CreateGauge(QZ2D::CLayerBase* ownerLayer, std::string_view clipName, const PackageRecord& record,
                     const Gauge& gauge, QZ2D::BlendMode blendMode = QZ2D::BlendMode::Normal);

    void Update() override;

    /// As it was set up.
    const Gauge& GetGauge() const { return m_gauge; }
    void SetRange(int minimum, int maximum);

    CScrollNumber rollingValue;
    bool useFrames = true;  ///< False holds frame 0.
    bool clipToPlaceholder = false;

private:
    void SetUp(const Gauge& gauge);

    Gauge m_gauge;
};
