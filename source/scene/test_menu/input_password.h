#pragma once

#include <string>

#include "ui/component/menu_component.h"

/// A field of digits typed on the cabinet's ten-key pad or the sub-monitor's on-screen one. The page draws the
/// digits itself. While shown, it asks the sub-monitor for its ten-key.
class CInputPassword final : public CMenuComponentBase {
public:
    CInputPassword();
    ~CInputPassword() override;

    /// False, and the field takes nothing, for a maximum of 0.
    bool Create(int maxDigits);
    void Release() override;
    /// The first key of this frame: a digit, "00" where two places are free, or the on-screen delete key, which
    /// empties the field.
    void Update() override;
    void SetVisible(bool visible) override;

    /// Moves the entry to the committed text and empties the field.
    void Commit();

    const std::string& GetEntry() const { return m_entry; }
    const std::string& GetCommitted() const { return m_committed; }
    int GetLength() const { return static_cast<int>(m_entry.size()); }
    int GetMaxDigits() const { return m_maxDigits; }
    bool IsFull() const { return m_created && GetLength() == m_maxDigits; }

private:
    std::string m_entry;
    std::string m_committed;
    int m_maxDigits = 0;
    bool m_created = false;
};
