#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "qz2d/types.h"

class LAppModel;

/// Owns a model and plays a script of motion groups on it. All but LoadModel need a loaded model.
class CCubismModel {
public:
    CCubismModel();
    ~CCubismModel();

    /// Hands the previous model back to the manager; the first load may run on any thread.
    void LoadModel(const std::string& path, QZ2D::Size maskBufferSize, bool highPrecisionMask);
    /// Stops what plays and starts the first group.
    void SetMotions(const std::vector<std::string>& groups, bool loopLast);
    /// Starts the next group when all motions have finished.
    void UpdateMotion();
    std::string GetMotionStatus() const;

    LAppModel& GetModel() const { return *m_model; }

private:
    std::unique_ptr<LAppModel> m_model;
    std::deque<std::string> m_queue;
    bool m_loopLast = false;
};
