#pragma once

#include <string>
#include <string_view>

#include "qz2d/layers/layer.h"

/// The base of widgets that are one clip of a layer, which their owner keeps alive.
class CMCManager {
public:
    CMCManager(const QZ2D::CLayerBase* layer, std::string_view clipPath) : m_layer(layer), m_clipPath(clipPath) {}
    virtual ~CMCManager() = default;

    /// Unbound when the clip is not there. Ask anew each time: clips come and go with the timeline.
    QZ2D::CMovieClip GetMovieClip() const {
        const QZ2D::CMovieClip* clip = m_layer ? m_layer->GetMovieClip(m_clipPath) : nullptr;
        return clip ? *clip : QZ2D::CMovieClip();
    }
    void PlayLabel(std::string_view label) const { GetMovieClip().SetFrameLabel(label, true, true); }
    /// Shows or hides every clip of the clip's own name in the layer.
    void SetVisibleOfNamesakes(bool visible) const {
        if (m_layer)
            m_layer->SetVisibleOfClipsNamed(m_clipPath.substr(m_clipPath.find_last_of('/') + 1), visible);
    }

    const QZ2D::CLayerBase* GetLayer() const { return m_layer; }
    const std::string& GetClipPath() const { return m_clipPath; }

private:
    const QZ2D::CLayerBase* m_layer;
    std::string m_clipPath;
};
