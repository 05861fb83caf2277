#include "qz2d/binders/ul_control.h"

#include <utility>

#include "qz2d/layers/layer.h"

void CULControl::Init(QZ2D::CLayerBase* layer, std::string_view clipName, std::string_view label, int frame,
                      bool visible, bool play, bool withChildren) {
    m_layer = layer;
    m_clipName = clipName;
    SetLabel(label);
    SetFrame(frame);
    SetVisible(visible);
    SetPlaying(play);
    SetWithChildren(withChildren);
}

void CULControl::InitFromRecord(const Record& record) {
    Init(record.layer, record.clipName, record.label, record.frame, record.visible, record.play);
}

void CULControl::Update() {
    QZ2D::CMovieClip* clip = m_dirty && m_layer && m_layer->IsShown() ? m_layer->GetMovieClip(m_clipName) : nullptr;
    if (!clip)
        return;
    clip->SetVisible(m_visible);
    if (m_play)
        clip->Play(m_withChildren);
    else
        clip->Pause(m_withChildren);
    if (!m_pendingLabel.empty())
        clip->SetFrameLabel(std::exchange(m_pendingLabel, {}), m_withChildren, m_play);
    if (m_pendingFrame >= 0)
        clip->SetFrame(std::exchange(m_pendingFrame, kNoFrame), m_withChildren, m_play);
    m_dirty = false;
}
