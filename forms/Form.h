#pragma once

#include <windows.h>

#include <string>

#include "forms/Events.h"
#include "forms/WinControl.h"

namespace forms {

enum class TBorderStyle { bsNone, bsDialog };

// A top-level window, owned by the application window. All forms of this program are borderless.
class TForm : public TWinControl {
public:
    TForm();
    ~TForm() override;

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);

    // The extended window style; written to the window with SetWindowLong when it exists.
    DWORD ExStyle();

    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value);
    BYTE AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(BYTE Value);

    std::wstring Caption() const { return FCaption; }
    void SetCaption(const std::wstring& Value);

    TNotifyEvent OnShow;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    LRESULT HandleMessage(UINT Msg, WPARAM wParam, LPARAM lParam) override;

private:
    void ApplyAlpha();

    TBorderStyle FBorderStyle = TBorderStyle::bsNone;
    bool FAlphaBlend = false;
    BYTE FAlphaBlendValue = 255;
    std::wstring FCaption;
};

}  // namespace forms
