/*
 * Makes a layer, sets its group, play rate and visibility, and passes its ownership to a shared
 * pointer; if the creation fails, the settings are skipped and the result is empty.
 */
#include "qz2d/layers/shared_layer.h"

std::shared_ptr<QZ2D::CLayerBase> CreateSharedLayer(const QZ2D::CFileData* package, std::string_view symbol,
                                                    QZ2D::Priority priority, bool play, bool visible,
                                                    std::uint32_t mode, unsigned group) {
    QZ2D::LayerPtr layer(QZ2D::CreateLayer(package, symbol, priority, mode));
    if (layer) {
        layer->SetGroup(group);
        layer->SetPlayRate(play ? 1 : 0);
        layer->SetVisible(visible);
    }
    return layer;
}
