#pragma once

#include <string>
#include <string_view>

#include "qz2d/types.h"

/// Drives one clip: whether it shows and plays, and where it jumps. A change reaches the clip once, on the first
/// update at which the layer is shown and the clip exists.
class CULControl {
public:
    static constexpr int kNoFrame = -1;

    struct Record {
        QZ2D::CLayerBase* layer = nullptr;
        std::string_view clipName;
        std::string_view label;  ///< Empty for none.
        int frame = kNoFrame;
        bool visible = true;
        bool play = true;
    };

    void Init(QZ2D::CLayerBase* layer, std::string_view clipName, std::string_view label = {}, int frame = kNoFrame,
              bool visible = true, bool play = true, bool withChildren = false);
    void InitFromRecord(const Record& record);
    void Release() { *this = {}; }

    void SetVisible(bool visible) { Change(m_visible, visible); }
    void SetPlaying(bool play) { Change(m_play, play); }
    void SetWithChildren(bool withChildren) { Change(m_withChildren, withChildren); }
    void SetLabel(std::string_view label) { Change(m_pendingLabel, label); }
    void SetFrame(int frame) { Change(m_pendingFrame, frame); }

    void Update();

    QZ2D::CLayerBase* GetLayer() const { return m_layer; }
    const std::string& GetClipName() const { return m_clipName; }
    bool IsVisible() const { return m_visible; }

private:
    void Change(auto& field, auto value) {
        field = value;
        m_dirty = true;
    }

    QZ2D::CLayerBase* m_layer = nullptr;
    std::string m_clipName;
    bool m_visible = true;
    bool m_play = true;
    bool m_withChildren = false;
    bool m_dirty = false;
    std::string m_pendingLabel;
    int m_pendingFrame = kNoFrame;
};
