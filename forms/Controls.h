#pragma once
// The magnifier's controls on top of TWinControl: the panel with bevels and a caption, the label that
// sizes itself to its caption, and the paint box whose owner draws it in OnPaint. Each is a child
// window. A control made with a parent (the constructor's argument) is visible, as controls are by
// default; one made without stays hidden until Show() after SetParent.
// Nothing is allocated per paint here: brushes and fonts are kept and remade only when they change.

#include <windows.h>

#include <string>

#include "forms/Forms.h"
#include "forms/Graphics.h"

namespace forms {

enum class TBevelCut { bvNone, bvLowered, bvRaised };
enum class TAlignment { taLeftJustify, taCenter };

// A panel: its colour, an outer and an inner bevel of one pixel each drawn with the platform's edges,
// and a one-line caption in its font, vertically centred, left-aligned or centred. Aligned children sit
// inside the bevels. Double-buffered, a repaint reaches the screen in one piece.
class TPanel : public TWinControl {
public:
    explicit TPanel(TWinControl* AParent = nullptr);

    std::wstring Caption() const { return FCaption; }
    // Writes and repaints only when the text differs.
    void SetCaption(const std::wstring& Value);
    // The same, but a differing text is painted at once (PaintNow) instead of through the platform's
    // paint cycle: for a caption that changes at the timer's rate.
    void SetCaptionNow(const std::wstring& Value);

    // Changing a property of the font repaints the panel.
    TFont& Font() { return FFont; }

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);

    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    // Each bevel that is not bvNone takes this many pixels on every side.
    static constexpr int BevelWidth() { return 1; }

protected:
    void AdjustClientRect(RECT& R) override;
    void Paint(HDC DC, const RECT& ClientRect) override;

private:
    void BevelsChanged();

    std::wstring FCaption;
    TFont FFont;
    TBrush FBackground;
    TAlignment FAlignment = TAlignment::taCenter;
    TBevelCut FBevelOuter = TBevelCut::bvRaised;
    TBevelCut FBevelInner = TBevelCut::bvNone;
};

// A one-line text. With AutoSize its width and height follow the caption's extent in its font; with
// Transparent it shows its parent's colour behind the text, otherwise its own.
class TLabel : public TWinControl {
public:
    explicit TLabel(TWinControl* AParent = nullptr);

    std::wstring Caption() const { return FCaption; }
    void SetCaption(const std::wstring& Value);

    // Changing a property of the font resizes (with AutoSize) and repaints the label.
    TFont& Font() { return FFont; }

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);

protected:
    void Paint(HDC DC, const RECT& ClientRect) override;

private:
    void Changed();
    void AdjustSize();

    std::wstring FCaption;
    TFont FFont;
    TBrush FBackground;
    bool FAutoSize = true;
    bool FTransparent = false;
};

// A surface its owner paints: OnPaint is called with the paint box as Sender while the box's window
// paints, and Canvas() draws on it then; what OnPaint leaves undrawn shows the box's colour. On a
// double-buffered parent the box buffers its own paint too.
class TPaintBox : public TWinControl {
public:
    explicit TPaintBox(TWinControl* AParent = nullptr);

    // Valid only inside OnPaint; throws EFormsError at any other time. The pen, brush and font keep
    // their settings from one paint to the next.
    TCanvas& Canvas();
    bool Painting() const { return FPainting; }

    // Paints at once, outside the platform's paint cycle: OnPaint draws straight on the window's own
    // device context, without a background fill and without a buffer, so whatever it leaves undrawn
    // keeps what the window showed, and drawing nothing changes nothing. For an owner that shows its
    // whole picture in one blit, or knows that the window shows it already. Nothing is invalidated or
    // validated. Does nothing before the box's window exists, or inside a layout batch.
    void PaintDirect();
    // True inside an OnPaint that PaintDirect runs.
    bool PaintingDirect() const { return FPainting && FDirect; }

    TNotifyEvent OnPaint;

protected:
    void BeforePaint() override;
    void Paint(HDC DC, const RECT& ClientRect) override;

private:
    void CallOnPaint(HDC DC, bool Direct);

    TBrush FBackground;
    TCanvas FCanvas;
    bool FPainting = false;
    bool FDirect = false;
};

}  // namespace forms
