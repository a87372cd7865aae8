/*
 * Answers the screen questions: pixels per inch and the monitor count come straight from the
 * platform, while the virtual desktop and the monitor rectangles go through a cache that one read
 * fills and LayoutChanged empties, each fill counting one layout read.
 */
#include "forms/Screen.h"

#include <windows.h>

#include "forms/Errors.h"
#include "forms/Handles.h"

namespace forms {

TScreen Screen;

int TScreen::PixelsPerInch() const {
    // A null window gives the DC of the whole screen, held here only for the LOGPIXELSX read.
    const TReleaseDC dc(nullptr, GetDC(nullptr));
    if (!dc.Get()) ThrowLastError("GetDC");
    return GetDeviceCaps(dc.Get(), LOGPIXELSX);
}

int TScreen::MonitorCount() const { return GetSystemMetrics(SM_CMONITORS); }

void TScreen::ReadDesktop() {
    // Once filled, this and the four Desktop getters cost no platform call until LayoutChanged
    // resets it.
    if (FDesktop) return;
    FDesktop = tq::TBounds{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                           GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    ++FLayoutReads;
}

int TScreen::DesktopLeft() { return DesktopBounds().Left; }
int TScreen::DesktopTop() { return DesktopBounds().Top; }
int TScreen::DesktopWidth() { return DesktopBounds().Width; }
int TScreen::DesktopHeight() { return DesktopBounds().Height; }

tq::TBounds TScreen::DesktopBounds() {
    ReadDesktop();
    return *FDesktop;
}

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

const std::vector<tq::TRect>& TScreen::MonitorRects() {
    // Empty means not read, since a read that finds no monitor throws before anything is stored.
    if (!FMonitors.empty()) return FMonitors;
    std::vector<tq::TRect> rects;
    rects.reserve(8);
    EnumDisplayMonitors(nullptr, nullptr, &CollectMonitor, reinterpret_cast<LPARAM>(&rects));
    ++FLayoutReads;
    // Nothing is kept, so the next call enumerates again.
    if (rects.empty()) throw EFormsError("the platform lists no monitor");
    FMonitors = std::move(rects);
    return FMonitors;
}

void TScreen::LayoutChanged() {
    FDesktop.reset();
    FMonitors.clear();
}

}  // namespace forms
