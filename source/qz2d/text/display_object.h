#pragma once

/// Something that takes its place from a placeholder clip when it is updated, and is drawn by its owner.
class CDisplayObjectBase {
public:
    virtual ~CDisplayObjectBase() = default;

    /// True when the placeholder was found.
    virtual bool UpdateFromClip() = 0;
    virtual void Update() { UpdateFromClip(); }
    virtual void Draw() {}
    virtual void DrawExtra() {}
};

/// These take a range of pointers of any kind, and skip the null ones.
template <class Objects>
void UpdateDisplayObjects(const Objects& objects) {
    for (const auto& object : objects)
        if (object)
            object->Update();
}

template <class Objects>
void DrawDisplayObjects(const Objects& objects) {
    for (const auto& object : objects)
        if (object)
            object->Draw();
}
