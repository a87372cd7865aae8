#include "forms/Screen.h"

#include <windows.h>

#include "forms/Forms.h"

namespace forms {

TScreen Screen;

int TScreen::PixelsPerInch() const {
    const TReleaseDC dc(nullptr, GetDC(nullptr));
    if (!dc.Get()) ThrowLastError("GetDC");
    return GetDeviceCaps(dc.Get(), LOGPIXELSX);
}

int TScreen::DesktopLeft() const { return GetSystemMetrics(SM_XVIRTUALSCREEN); }
int TScreen::DesktopTop() const { return GetSystemMetrics(SM_YVIRTUALSCREEN); }
int TScreen::DesktopWidth() const { return GetSystemMetrics(SM_CXVIRTUALSCREEN); }
int TScreen::DesktopHeight() const { return GetSystemMetrics(SM_CYVIRTUALSCREEN); }
int TScreen::MonitorCount() const { return GetSystemMetrics(SM_CMONITORS); }

namespace {
BOOL CALLBACK CollectMonitor(HMONITOR, HDC, LPRECT Rect, LPARAM Data) {
    auto* rects = reinterpret_cast<std::vector<tq::TRect>*>(Data);
    try {
        rects->push_back(tq::TRect{Rect->left, Rect->top, Rect->right, Rect->bottom});
    } catch (...) {
        return FALSE;  // out of memory: the caller sees a short list
    }
    return TRUE;
}
}  // namespace

std::vector<tq::TRect> TScreen::MonitorRects() const {
    std::vector<tq::TRect> rects;
    rects.reserve(8);
    EnumDisplayMonitors(nullptr, nullptr, &CollectMonitor, reinterpret_cast<LPARAM>(&rects));
    if (rects.empty()) throw EFormsError("the platform lists no monitor");
    return rects;
}

}  // namespace forms
