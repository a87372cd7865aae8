/*
 * Implements the program's top-level window. CreateParams turns the border style, alpha flag and
 * caption into creation parameters, with the application window as owner. The setters store their
 * value and push it to the window only once it exists. CreateWnd, which CreateHandle calls last,
 * applies alpha that was set before creation. HandleMessage reports activation changes to the
 * application before the base handling.
 */
#include "forms/Form.h"

#include "forms/Application.h"
#include "forms/Errors.h"
#include "forms/WindowClass.h"

namespace forms {

TForm::TForm() {
    InitHidden();
    SetColor(0x00F0F0F0);
}

TForm::~TForm() {
    // Run reads FMainForm, so a destroyed main form must not stay registered.
    if (Application.FMainForm == this) Application.FMainForm = nullptr;
}

void TForm::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.ClassName = kFormClass;
    Params.ClassStyle = 0;
    Params.Caption = FCaption;
    Params.Style = WS_POPUP | WS_CLIPCHILDREN;
    if (FBorderStyle == TBorderStyle::bsDialog) Params.Style |= WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;
    Params.ExStyle = FBorderStyle == TBorderStyle::bsDialog ? WS_EX_DLGMODALFRAME : 0;
    if (FAlphaBlend) Params.ExStyle |= WS_EX_LAYERED;
    // Application.Handle() creates the application window on first use.
    Params.WndParent = Application.Handle();
}

void TForm::CreateWnd() { ApplyAlpha(); }

void TForm::ApplyAlpha() {
    // Before creation this is a no-op; CreateWnd calls it again once the window exists.
    if (!HandleAllocated() || !FAlphaBlend) return;
    HWND wnd = Handle();
    const LONG ex = GetWindowLongW(wnd, GWL_EXSTYLE);
    // SetLayeredWindowAttributes needs WS_EX_LAYERED, which creation adds only when alpha was
    // already on.
    if (!(ex & WS_EX_LAYERED)) SetWindowLongW(wnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    if (!SetLayeredWindowAttributes(wnd, 0, FAlphaBlendValue, LWA_ALPHA)) ThrowLastError("SetLayeredWindowAttributes");
}

void TForm::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    if (HandleAllocated()) {
        // The style is fixed at creation; the forms of this program change it only before that.
        throw EFormsError("border style changed after the window was created");
    }
}

DWORD TForm::ExStyle() { return static_cast<DWORD>(GetWindowLongW(Handle(), GWL_EXSTYLE)); }

void TForm::SetAlphaBlend(bool Value) {
    if (Value == FAlphaBlend) return;
    FAlphaBlend = Value;
    if (Value) ApplyAlpha();
}

void TForm::SetAlphaBlendValue(BYTE Value) {
    if (Value == FAlphaBlendValue) return;
    FAlphaBlendValue = Value;
    ApplyAlpha();
}

void TForm::SetCaption(const std::wstring& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    if (HandleAllocated() && !SetWindowTextW(Handle(), FCaption.c_str())) ThrowLastError("SetWindowText");
}

LRESULT TForm::HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) {
    // wParam FALSE means the program is losing activation; AppDeactivated posts a single message,
    // so OnDeactivate runs once however many windows hear this.
    if (Msg == WM_ACTIVATEAPP && !wParam) Application.AppDeactivated();
    if (Msg == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) Application.WindowActivated();
    return TWinControl::HandleMessage(Msg, wParam, lParam);
}

}  // namespace forms
