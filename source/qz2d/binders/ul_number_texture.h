#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scroll_number.h"
#include "qz2d/binders/ul_texture.h"

/// Shows a number that rolls to its target, with one picture on a placeholder clip for each digit. The owner calls
/// Update and then Draw each frame, and Rebuild after it has changed a public field.
class CULNumberTexture {
public:
    static constexpr int kMaxDigits = 9;
    static constexpr int kShownValue = -1;

    /// The ones come first.
    using ClipNames = std::span<const char* const>;

    struct Record {
        QZ2D::CLayerBase* layer = nullptr;
        int digitCount = 0;
        bool zeroFill = false;
        ClipNames clipNames;
        const char* digitFormat = "";
        const char* extraClipName = nullptr;
    };

    /// The formats make a texture name of a digit, as "num_score_%d" does. With `styled` the colours count. The extra
    /// clip shows the last digit of extraValue. False, with nothing changed, for a count outside 0 to 9 or above that
    /// of the names.
    bool Init(QZ2D::CLayerBase* layer, int digitCount, bool zeroFill, bool styled, ClipNames clipNames,
              const char* digitFormat, const char* extraClipName = nullptr, const char* extraFormat = nullptr);
    bool InitStyled(QZ2D::CLayerBase* layer, int digitCount, bool zeroFill, ClipNames clipNames,
                    const char* digitFormat, const char* extraClipName = nullptr, const char* extraFormat = nullptr);
    bool InitFromRecord(const Record& record);
    void Release();

    /// Rolls there in about that many frames. A value that does not fit is clamped.
    void SetNumber(int value, int frames = 0);
    /// The opacity and colour of the digits.
    void SetStyleA(int alphaPercent, float red, float green, float blue);
    /// Those of the leading positions, as factors on the digits'.
    void SetStyleB(int fillAlphaPercent, float red, float green, float blue);
    /// Changes to another set of digits.
    void SetDigitFormat(const char* digitFormat);

    void Update();
    void Draw();
    void Rebuild(int value = kShownValue);
    void ResetApplied();

    CScrollNumber rollingValue;
    bool visible = true;
    float scale = 1;
    int offsetAlphaPercent = CULTexture::kKeep;
    QZ2D::ColorF offsetColor;
    int packageId = CULTexture::kAnyPackage;
    int extraValue = 0;
    std::string fillTextureName;  ///< For leading positions; empty for the digit 0.
    std::string zeroTextureName;  ///< For all positions while the value is 0; empty for none.

private:
    using DigitNames = std::array<std::string, 10>;

    struct Style {
        int alphaPercent;
        QZ2D::ColorF color = vem::kWhite;
    };

    void ChangeStyle(Style& style, const Style& next);
    Style GetFillStyle() const;
    void GivePicture(CULTexture& position, std::string_view textureName, const Style& style) const;

    QZ2D::CLayerBase* m_layer = nullptr;
    bool m_zeroFill = false;
    bool m_styled = false;
    bool m_dirty = false;
    DigitNames m_digitNames;
    DigitNames m_extraNames;
    std::vector<CULTexture> m_digits;
    std::optional<CULTexture> m_extra;
    Style m_digitStyle{CULTexture::kKeep};
    Style m_fillFactors{100};
};
