#pragma once

#include <memory>
#include <string_view>

#include "qz2d/layers/layer.h"

/// A layer of the table that its last owner destroys; empty when it cannot be made.
std::shared_ptr<QZ2D::CLayerBase> CreateSharedLayer(const QZ2D::CFileData* package, std::string_view symbol,
                                                    QZ2D::Priority priority, bool play = true, bool visible = true,
                                                    std::uint32_t mode = QZ2D::kDefaultLayerMode,
                                                    unsigned group = QZ2D::kMainScreenGroup);
