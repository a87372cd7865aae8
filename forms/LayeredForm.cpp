#include "forms/LayeredForm.h"

namespace forms {

TLayeredForm::TLayeredForm(BYTE Alpha, DWORD MoreExStyle, HWND Owner)
    : FExStyle(kLayeredFormExStyle | MoreExStyle), FOwner(Owner) {
    SetAlphaBlendValue(Alpha);
    SetAlphaBlend(true);
}

void TLayeredForm::CreateParams(TCreateParams& Params) {
    TForm::CreateParams(Params);
    Params.ExStyle = FExStyle;
    if (FOwner != nullptr) Params.WndParent = FOwner;
}

void TLayeredForm::CreateWnd() {
    // Exactly this style, whatever the window was given at its creation; then the opacity, which needs
    // the layered style in place.
    SetWindowLongW(Handle(), GWL_EXSTYLE, static_cast<LONG>(FExStyle));
    TForm::CreateWnd();
}

}  // namespace forms
