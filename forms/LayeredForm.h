#pragma once

#include <windows.h>

#include "forms/Form.h"

namespace forms {

// What every layered form is: never activated (a click or a show leaves the keyboard where it is),
// clicked through (mouse input goes to whatever lies below), and blended with a constant opacity.
inline constexpr DWORD kLayeredFormExStyle = WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT;  // 0x08080020

// A borderless form that only shows its colour over the screen: the crosshair's lines, the probe's
// dash. Whenever its window comes into being (at the first use of its handle, which may be a show or
// a raise), its extended style is set exactly, as a whole, and then its opacity, so that it is never on
// the screen activatable, opaque or in the way of a click.
class TLayeredForm : public TForm {
public:
    // Alpha: the opacity, of 255. MoreExStyle: extended styles beside kLayeredFormExStyle (a tool
    // window, the top-most band). Owner: the window that owns it; null: the application window, as
    // every form.
    explicit TLayeredForm(BYTE Alpha, DWORD MoreExStyle = 0, HWND Owner = nullptr);

    // The extended style its window is given, as a whole.
    DWORD LayeredExStyle() const { return FExStyle; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;

private:
    DWORD FExStyle;
    HWND FOwner;
};

}  // namespace forms
