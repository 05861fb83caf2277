#pragma once

namespace qzio {

class Interface {
public:
    Interface() = default;
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;
    virtual ~Interface() = default;
};

class IUpdatable : public virtual Interface {
public:
    /// One poll.
    virtual void Update() = 0;
};

/// Something that comes up step by step, without blocking the frame.
class IBootable : public virtual Interface {
public:
    /// Does nothing once started.
    virtual void Start() = 0;
    /// True once finished, for better or worse.
    virtual bool Step() = 0;
};

}  // namespace qzio
