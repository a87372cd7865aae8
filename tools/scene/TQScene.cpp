// A made-up desktop for the crosshair to stand on in demonstrations and screenshots, and the demo's hands.
//
//   TQScene [show]        covers every monitor with the backdrop; prints "ready" once it is painted; ends
//                         on Esc (when it has the keyboard) or when closed
//   TQScene close         closes the running backdrop and waits until it is gone (at most 10 s)
//   TQScene press KEYS    presses a key combination through SendInput as a user would: ctrl+shift+v, esc
//
// The backdrop is the fine detail a magnifier is for, all drawn here in code: small text in several sizes
// and both weights, one-pixel grid lines and rulers, controls and icons with sharp edges, colour
// gradients and a photo-like landscape. Every length is written for 96 pixels per inch and scaled to the
// screen's, so at 144 dpi it looks like a desktop at 150 %. The windows of the backdrop stand at fixed
// places of the desktop: a small monitor shows the part that falls on it.

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr wchar_t kSceneClass[] = L"TQSceneDesktop";

// ---- Owners, one per way a handle is given back

struct GdiObjectDeleter {
    void operator()(HGDIOBJ Object) const { DeleteObject(Object); }
};
using unique_font = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using unique_bitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;

struct MemoryDcDeleter {
    void operator()(HDC Dc) const { DeleteDC(Dc); }
};
using unique_memory_dc = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

// Selects an object into a DC and selects the previous one back when it goes.
class SelectedObject {
public:
    SelectedObject(HDC Dc, HGDIOBJ Object) : FDc(Dc), FPrevious(SelectObject(Dc, Object)) {}
    ~SelectedObject() { SelectObject(FDc, FPrevious); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC FDc;
    HGDIOBJ FPrevious;
};

template <class T>
T ThrowIfNull(T Handle, const char* What) {
    if (!Handle) throw std::runtime_error(What);
    return Handle;
}

// ---- Colours and noise for the drawn-in-code pictures

struct Rgb {
    double R, G, B;
};

Rgb Mix(Rgb A, Rgb B, double T) {
    T = std::clamp(T, 0.0, 1.0);
    return {A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T};
}

Rgb Scale(Rgb A, double F) { return {A.R * F, A.G * F, A.B * F}; }

uint32_t Pack(Rgb C) {  // 0x00RRGGBB, the order of a 32-bit DIB's pixel
    auto Byte = [](double V) { return static_cast<uint32_t>(std::clamp(std::lround(V), 0L, 255L)); };
    return Byte(C.R) << 16 | Byte(C.G) << 8 | Byte(C.B);
}

COLORREF Ref(uint32_t Packed) { return RGB(Packed >> 16 & 0xFF, Packed >> 8 & 0xFF, Packed & 0xFF); }

// A hash of a lattice point in [0, 1): the same picture on every run.
double Hash(int X, int Y, int Seed) {
    uint32_t H = static_cast<uint32_t>(X) * 374761393u + static_cast<uint32_t>(Y) * 668265263u +
                 static_cast<uint32_t>(Seed) * 2246822519u;
    H = (H ^ (H >> 13)) * 1274126177u;
    H ^= H >> 16;
    return (H & 0xFFFFFF) / double(0x1000000);
}

double ValueNoise(double X, double Y, int Seed) {
    const double Fx = std::floor(X), Fy = std::floor(Y);
    const int Ix = static_cast<int>(Fx), Iy = static_cast<int>(Fy);
    double Tx = X - Fx, Ty = Y - Fy;
    Tx = Tx * Tx * (3 - 2 * Tx);
    Ty = Ty * Ty * (3 - 2 * Ty);
    const double A = Hash(Ix, Iy, Seed), B = Hash(Ix + 1, Iy, Seed);
    const double C = Hash(Ix, Iy + 1, Seed), D = Hash(Ix + 1, Iy + 1, Seed);
    return (A + (B - A) * Tx) + ((C + (D - C) * Tx) - (A + (B - A) * Tx)) * Ty;
}

// Fractal noise in [0, 1): octaves of value noise, each twice as fine and half as strong.
double Fbm(double X, double Y, int Octaves, int Seed) {
    double Sum = 0, Weight = 0.5, Total = 0;
    for (int I = 0; I < Octaves; ++I) {
        Sum += ValueNoise(X, Y, Seed + I * 101) * Weight;
        Total += Weight;
        X *= 2.03;
        Y *= 2.03;
        Weight *= 0.5;
    }
    return Sum / Total;
}

// ---- The landscape photograph: sky with a low sun and clouds, two ranges of mountains, a lake that
// mirrors them with ripples, a meadow with flowers and a few firs. U and V run from 0 to 1.

constexpr double kHorizon = 0.58;

double FarRidge(double U) { return 0.34 + 0.16 * Fbm(U * 3.0, 0.5, 5, 11); }
double NearRidge(double U) { return 0.47 + 0.09 * Fbm(U * 5.0, 2.5, 5, 23); }

// What stands above the horizon at (U, V): sky, sun, clouds and mountains.
Rgb AboveHorizon(double U, double V) {
    const Rgb Zenith{34, 64, 132}, Low{246, 178, 122};
    Rgb C = Mix(Zenith, Low, std::pow(V / kHorizon, 1.6));
    const double Du = (U - 0.70) * 1.6, Dv = V - 0.30;
    const double Sun = std::sqrt(Du * Du + Dv * Dv);
    C = Mix(C, Rgb{255, 236, 190}, std::exp(-Sun * 9.0) * 0.8);
    if (Sun < 0.035) C = Rgb{255, 250, 232};
    const double Cloud = Fbm(U * 5.0, V * 13.0, 6, 7) - 0.52 + 0.25 * (V - 0.2);
    if (Cloud > 0) C = Mix(C, Mix(Rgb{255, 226, 214}, Rgb{150, 120, 140}, V * 1.4), std::min(1.0, Cloud * 5.0));
    const double Far = FarRidge(U);
    if (V > Far) {
        const double Shade = Fbm(U * 18.0, V * 18.0, 4, 31);
        C = Mix(Mix(Rgb{96, 104, 148}, Rgb{150, 140, 170}, (V - Far) * 4.0), Rgb{70, 78, 120}, Shade * 0.6);
        if (V - Far < 0.012 && Shade > 0.45) C = Mix(C, Rgb{236, 232, 240}, 0.7);  // snow on the crest
    }
    const double Near = NearRidge(U);
    if (V > Near) {
        const double Tex = Fbm(U * 40.0, V * 40.0, 4, 43);
        C = Mix(Rgb{44, 74, 52}, Rgb{82, 110, 64}, Tex);
        C = Mix(C, Rgb{28, 44, 40}, (V - Near) * 3.0);
    }
    return C;
}

Rgb PhotoPixel(double U, double V, int X, int Y) {
    Rgb C;
    const double Shore = 0.80 + 0.025 * Fbm(U * 7.0, 9.5, 4, 59);
    if (V < kHorizon) {
        C = AboveHorizon(U, V);
    } else if (V < Shore) {
        // The lake: the picture above mirrored, broken by ripples, darker and bluer.
        const double Ripple = 0.006 * std::sin(V * 420.0 + 6.0 * Fbm(U * 10.0, V * 60.0, 3, 67));
        C = Scale(AboveHorizon(U + Ripple, 2 * kHorizon - V - 0.002), 0.78);
        C = Mix(C, Rgb{30, 60, 100}, 0.25 + (V - kHorizon) * 1.2);
        if (Hash(X / 3, Y, 71) > 0.985) C = Mix(C, Rgb{255, 230, 190}, 0.6);  // glints of the sun
    } else {
        const double Grass = Fbm(U * 60.0, V * 30.0, 5, 79);
        C = Mix(Rgb{58, 96, 38}, Rgb{128, 156, 60}, Grass);
        C = Mix(C, Rgb{34, 58, 26}, (V - Shore) * 2.0);
        const double Flower = Hash(X, Y, 83);
        if (Flower > 0.994)
            C = Rgb{250, 222, 60};
        else if (Flower > 0.990)
            C = Rgb{240, 240, 250};
    }
    // Firs on the left shore: a stack of widening triangles each.
    const double Firs[][3] = {{0.06, 0.50, 0.05}, {0.11, 0.56, 0.07}, {0.17, 0.53, 0.055}, {0.90, 0.58, 0.06}};
    for (const auto& F : Firs) {
        const double Top = F[1], Base = Shore + 0.02, Half = F[2];
        if (V < Top || V > Base) continue;
        const double T = (V - Top) / (Base - Top);
        const double Tier = std::fmod(T * 4.0, 1.0);
        if (std::abs(U - F[0]) < Half * (0.3 + 0.7 * T) * (0.55 + 0.45 * Tier)) {
            C = Mix(Rgb{20, 44, 30}, Rgb{40, 70, 40}, Fbm(U * 90.0, V * 90.0, 2, 89));
        }
    }
    return C;
}

// ---- The painter: GDI for text, lines and controls, the pixels themselves for the pictures

class Painter {
public:
    Painter(HDC Dc, uint32_t* Bits, int Width, int Height, int Dpi)
        : FDc(Dc), FBits(Bits), FWidth(Width), FHeight(Height), FDpi(Dpi) {}

    // A length written for 96 pixels per inch, at the screen's.
    int S(int Length) const { return MulDiv(Length, FDpi, 96); }
    HDC Dc() const { return FDc; }

    // A font by point size and weight; kept until the painter goes.
    HFONT Font(int Points, bool Bold, const wchar_t* Face = L"Tahoma", bool Italic = false) {
        for (const auto& F : FFonts)
            if (F.Points == Points && F.Bold == Bold && F.Italic == Italic && F.Face == Face) return F.Handle.get();
        HFONT Handle = ThrowIfNull(
            CreateFontW(-MulDiv(Points, FDpi, 72), 0, 0, 0, Bold ? FW_BOLD : FW_NORMAL, Italic, FALSE, FALSE,
                        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                        Monospaced(Face) ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH, Face),
            "CreateFont");
        FFonts.push_back({Points, Bold, Italic, Face, unique_font(Handle)});
        return Handle;
    }

    static bool Monospaced(const std::wstring& Face) { return Face == L"Courier New"; }

    void Fill(RECT R, uint32_t Colour) {
        SetDCBrushColor(FDc, Ref(Colour));
        FillRect(FDc, &R, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
    void Frame(RECT R, uint32_t Colour) {
        SetDCBrushColor(FDc, Ref(Colour));
        FrameRect(FDc, &R, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
    // A one-pixel line from (X0, Y0) to (X1, Y1), the end point left out as GDI does.
    void Line(int X0, int Y0, int X1, int Y1, uint32_t Colour) {
        SelectedObject Pen(FDc, GetStockObject(DC_PEN));
        SetDCPenColor(FDc, Ref(Colour));
        MoveToEx(FDc, X0, Y0, nullptr);
        LineTo(FDc, X1, Y1);
    }
    void Polygon(std::initializer_list<POINT> Points, uint32_t Fill, uint32_t Outline) {
        SelectedObject Pen(FDc, GetStockObject(DC_PEN));
        SelectedObject Brush(FDc, GetStockObject(DC_BRUSH));
        SetDCPenColor(FDc, Ref(Outline));
        SetDCBrushColor(FDc, Ref(Fill));
        std::vector<POINT> P(Points);
        ::Polygon(FDc, P.data(), static_cast<int>(P.size()));
    }
    void Ellipse(RECT R, uint32_t Outline, bool Filled = false, uint32_t Fill = 0) {
        SelectedObject Pen(FDc, GetStockObject(DC_PEN));
        SelectedObject Brush(FDc, GetStockObject(Filled ? DC_BRUSH : NULL_BRUSH));
        SetDCPenColor(FDc, Ref(Outline));
        SetDCBrushColor(FDc, Ref(Fill));
        ::Ellipse(FDc, R.left, R.top, R.right, R.bottom);
    }
    // Text with its top-left corner at (X, Y); returns its width.
    int Text(int X, int Y, const std::wstring& Words, HFONT Font, uint32_t Colour) {
        SelectedObject F(FDc, Font);
        SetTextColor(FDc, Ref(Colour));
        SetBkMode(FDc, TRANSPARENT);
        TextOutW(FDc, X, Y, Words.data(), static_cast<int>(Words.size()));
        SIZE Extent{};
        GetTextExtentPoint32W(FDc, Words.data(), static_cast<int>(Words.size()), &Extent);
        return Extent.cx;
    }
    int TextWidth(const std::wstring& Words, HFONT Font) {
        SelectedObject F(FDc, Font);
        SIZE Extent{};
        GetTextExtentPoint32W(FDc, Words.data(), static_cast<int>(Words.size()), &Extent);
        return Extent.cx;
    }

    // Writes every pixel of R (clipped to the bitmap and to Clip) from Colour(x, y) with x and y counted
    // from R's corner.
    template <class F>
    void Pixels(RECT R, RECT Clip, F&& Colour) {
        GdiFlush();  // GDI's drawing so far reaches the bits first
        const int X0 = std::max<LONG>({R.left, Clip.left, 0}), X1 = std::min<LONG>({R.right, Clip.right, FWidth});
        const int Y0 = std::max<LONG>({R.top, Clip.top, 0}), Y1 = std::min<LONG>({R.bottom, Clip.bottom, FHeight});
        for (int Y = Y0; Y < Y1; ++Y) {
            uint32_t* Row = FBits + static_cast<size_t>(Y) * FWidth;
            for (int X = X0; X < X1; ++X) Row[X] = Colour(X - R.left, Y - R.top);
        }
    }

private:
    struct CachedFont {
        int Points;
        bool Bold, Italic;
        std::wstring Face;
        unique_font Handle;
    };
    HDC FDc;
    uint32_t* FBits;
    int FWidth, FHeight, FDpi;
    std::vector<CachedFont> FFonts;
};

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kFace = 0xF0F0F0, kShadow = 0xA0A0A0;
constexpr uint32_t kText = 0x1E1E1E, kAccent = 0x2060C0, kRed = 0xD02020;

// ---- Pieces of the desktop. Every piece takes its place in 96-dpi units from the desktop's origin
// (the primary monitor's top-left corner), at the bitmap position Origin.

struct Place {
    Painter& P;
    POINT Origin;  // the bitmap position of the desktop point (0, 0)
    RECT Clip;     // the monitor being drawn, in bitmap positions
    RECT At(int X, int Y, int W, int H) const {
        return {Origin.x + P.S(X), Origin.y + P.S(Y), Origin.x + P.S(X + W), Origin.y + P.S(Y + H)};
    }
    int X(int V) const { return Origin.x + P.S(V); }
    int Y(int V) const { return Origin.y + P.S(V); }
};

void DrawWallpaper(Place& L, RECT Monitor) {
    const double W = Monitor.right - Monitor.left, H = Monitor.bottom - Monitor.top;
    L.P.Pixels(Monitor, L.Clip, [&](int X, int Y) {
        const double U = X / W, V = Y / H;
        Rgb C = Mix(Rgb{16, 38, 74}, Rgb{24, 104, 118}, 0.55 * U + 0.45 * V);
        const double Du = U - 0.78, Dv = V - 0.22;
        C = Mix(C, Rgb{120, 180, 200}, 0.28 * std::exp(-(Du * Du + Dv * Dv) * 6.0));
        return Pack(C);
    });
}

// A top-level window of the made-up desktop: frame, title bar with its buttons, client area. Returns the
// client rectangle in bitmap positions.
RECT DrawWindow(Place& L, int X, int Y, int W, int H, const std::wstring& Title, bool Active) {
    Painter& P = L.P;
    RECT Outer = L.At(X, Y, W, H);
    P.Fill(Outer, kFace);
    DrawEdge(P.Dc(), &Outer, EDGE_RAISED, BF_RECT);
    const int Inset = P.S(3);
    RECT Title_{Outer.left + Inset, Outer.top + Inset, Outer.right - Inset, Outer.top + Inset + P.S(22)};
    const Rgb From = Active ? Rgb{10, 36, 106} : Rgb{128, 128, 128},
              To = Active ? Rgb{90, 150, 220} : Rgb{192, 192, 192};
    const int Tw = Title_.right - Title_.left;
    P.Pixels(Title_, L.Clip, [&](int Px, int) { return Pack(Mix(From, To, double(Px) / Tw)); });
    P.Text(Title_.left + P.S(6), Title_.top + P.S(4), Title, P.Font(8, true), kWhite);
    // Minimise, maximise and close: raised squares with their signs drawn in lines.
    const int B = P.S(16), Gap = P.S(2);
    for (int I = 0; I < 3; ++I) {
        const int Right = Title_.right - Gap - I * (B + Gap) - (I > 0 ? Gap : 0);
        RECT Button{Right - B, Title_.top + P.S(3), Right, Title_.top + P.S(3) + P.S(14)};
        DrawFrameControl(P.Dc(), &Button, DFC_BUTTON, DFCS_BUTTONPUSH);
        const int X0 = Button.left + P.S(4), Y0 = Button.top + P.S(3), X1 = Button.right - P.S(5),
                  Y1 = Button.bottom - P.S(4);
        if (I == 0) {  // close: two crossing strokes two pixels wide
            for (int D = 0; D < 2; ++D) {
                P.Line(X0 + D, Y0, X1 + D, Y1 + 1, kBlack);
                P.Line(X1 - 1 + D, Y0, X0 - 1 + D, Y1 + 1, kBlack);
            }
        } else if (I == 1) {  // maximise: a box with a heavy top
            P.Frame({X0, Y0, X1 + 1, Y1 + 1}, kBlack);
            P.Line(X0, Y0 + 1, X1 + 1, Y0 + 1, kBlack);
        } else {  // minimise: a bar at the bottom
            P.Fill({X0, Y1 - 1, X0 + P.S(6), Y1 + 1}, kBlack);
        }
    }
    return {Outer.left + Inset, Title_.bottom + P.S(1), Outer.right - Inset, Outer.bottom - Inset};
}

// A 32-unit icon at (X, Y) in one of four drawings, with its caption under it.
void DrawIcon(Place& L, int X, int Y, int Kind, const std::wstring& Caption) {
    Painter& P = L.P;
    auto Pt = [&](int Dx, int Dy) { return POINT{L.X(X + Dx), L.Y(Y + Dy)}; };
    switch (Kind) {
        case 0:  // a folder
            P.Polygon({Pt(2, 6), Pt(12, 6), Pt(15, 9), Pt(30, 9), Pt(30, 28), Pt(2, 28)}, 0xE8B830, 0x806010);
            P.Polygon({Pt(2, 13), Pt(30, 13), Pt(30, 28), Pt(2, 28)}, 0xF8D860, 0x806010);
            break;
        case 1:  // a page of text with a folded corner
            P.Polygon({Pt(6, 2), Pt(21, 2), Pt(27, 8), Pt(27, 30), Pt(6, 30)}, kWhite, 0x505050);
            P.Polygon({Pt(21, 2), Pt(21, 8), Pt(27, 8)}, 0xD0D0D0, 0x505050);
            for (int Row = 0; Row < 6; ++Row)
                P.Line(L.X(X + 9), L.Y(Y + 12 + Row * 3), L.X(X + (Row % 3 == 2 ? 18 : 24)), L.Y(Y + 12 + Row * 3),
                       0x3050A0);
            break;
        case 2: {  // a picture: a framed landscape
            RECT Frame = L.At(X + 2, Y + 5, 28, 22);
            P.Pixels(Frame, L.Clip, [&](int Px, int Py) {
                return Pack(PhotoPixel(double(Px) / (Frame.right - Frame.left), double(Py) / (Frame.bottom - Frame.top),
                                       Px, Py));
            });
            P.Frame(Frame, 0x303030);
            break;
        }
        default:  // a waste bin with ribs
            P.Polygon({Pt(7, 8), Pt(25, 8), Pt(23, 30), Pt(9, 30)}, 0xC8D0D8, 0x404850);
            P.Fill(L.At(5, 5, 22, 3), 0x8890A0);
            for (int Rib = 0; Rib < 3; ++Rib)
                P.Line(L.X(X + 12 + Rib * 4), L.Y(Y + 11), L.X(X + 12 + Rib * 4), L.Y(Y + 28), 0x607080);
            break;
    }
    HFONT Font = P.Font(8, false);
    const int Width = P.TextWidth(Caption, Font);
    const int Cx = L.X(X + 16) - Width / 2, Cy = L.Y(Y + 34);
    P.Text(Cx + 1, Cy + 1, Caption, Font, kBlack);  // a shadow, as desktops give their captions
    P.Text(Cx, Cy, Caption, Font, kWhite);
}

// The notes window: text in several sizes and both weights, with a column of controls beside it.
void DrawNotes(Place& L) {
    Painter& P = L.P;
    RECT Client = DrawWindow(L, 110, 16, 760, 500, L"Notes - sizes.txt", true);
    const int Left = Client.left, Top = Client.top;
    // Menu bar and toolbar.
    int Mx = Left + P.S(6);
    for (const wchar_t* Item : {L"File", L"Edit", L"View", L"Format", L"Help"})
        Mx += P.Text(Mx, Top + P.S(3), Item, P.Font(8, false), kText) + P.S(14);
    RECT Bar{Left, Top + P.S(20), Client.right, Top + P.S(48)};
    P.Line(Bar.left, Bar.top, Bar.right, Bar.top, kShadow);
    const wchar_t* Tools[] = {L"B", L"I", L"U", L"", L"", L""};
    for (int I = 0; I < 6; ++I) {
        RECT Button{Left + P.S(4 + I * 26), Bar.top + P.S(3), Left + P.S(4 + I * 26 + 23), Bar.top + P.S(25)};
        DrawFrameControl(P.Dc(), &Button, DFC_BUTTON, DFCS_BUTTONPUSH | (I == 0 ? DFCS_PUSHED : 0));
        if (I < 3) {
            P.Text(Button.left + P.S(7), Button.top + P.S(3), Tools[I], P.Font(10, I == 0, L"Tahoma", I == 1), kText);
        } else {  // alignment: left, centre, right
            for (int Row = 0; Row < 4; ++Row) {
                const int Len = Row % 2 ? 9 : 13, Y = Button.top + P.S(5 + Row * 3);
                const int X0 = I == 3 ? P.S(5) : I == 4 ? P.S(5 + (13 - Len) / 2) : P.S(5 + 13 - Len);
                P.Line(Button.left + X0, Y, Button.left + X0 + P.S(Len), Y, kText);
            }
        }
    }
    // The page: white, with a vertical scroll bar at its right.
    RECT Page{Left, Bar.bottom, Client.right - P.S(17), Client.bottom - P.S(22)};
    P.Fill(Page, kWhite);
    DrawEdge(P.Dc(), &Page, EDGE_SUNKEN, BF_RECT);
    RECT Scroll{Page.right, Page.top, Client.right, Page.bottom};
    P.Fill(Scroll, 0xE4E4E4);
    RECT Up{Scroll.left, Scroll.top, Scroll.right, Scroll.top + P.S(17)};
    RECT Down{Scroll.left, Scroll.bottom - P.S(17), Scroll.right, Scroll.bottom};
    RECT Thumb{Scroll.left, Up.bottom + P.S(40), Scroll.right, Up.bottom + P.S(140)};
    DrawFrameControl(P.Dc(), &Up, DFC_SCROLL, DFCS_SCROLLUP);
    DrawFrameControl(P.Dc(), &Down, DFC_SCROLL, DFCS_SCROLLDOWN);
    DrawFrameControl(P.Dc(), &Thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
    // Status bar.
    P.Text(Left + P.S(6), Client.bottom - P.S(17), L"Ln 12, Col 40     100 %     Windows (CRLF)     UTF-8",
           P.Font(8, false), kText);

    // Text samples: the size and weight say what they are.
    struct Sample {
        int Points;
        bool Bold;
    };
    static constexpr Sample kSamples[] = {{6, false},  {6, true},  {7, false},  {7, true},   {8, false},
                                          {8, true},   {9, false}, {9, true},   {10, false}, {10, true},
                                          {12, false}, {12, true}, {16, false}, {16, true},  {22, true}};
    int Y = Page.top + P.S(8);
    for (const Sample& S : kSamples) {
        HFONT Font = P.Font(S.Points, S.Bold);
        const std::wstring Label = std::to_wstring(S.Points) + L" pt " + (S.Bold ? L"bold" : L"regular") + L": ";
        const int Wl = P.Text(Page.left + P.S(10), Y, Label, Font, S.Bold ? kAccent : 0x707070);
        const wchar_t* Words = S.Points >= 16   ? L"Measure twice"
                               : S.Points >= 10 ? L"Pack my box with five dozen jugs"
                                                : L"The quick brown fox jumps over the lazy dog 0123456789";
        P.Text(Page.left + P.S(10) + Wl, Y, Words, Font, kText);
        Y += MulDiv(P.S(S.Points), 96 + 64, 72);  // a line and a half of the size
    }
    // Characters that look alike, where a magnifier settles the question.
    HFONT Mono = P.Font(9, false, L"Courier New");
    P.Text(Page.left + P.S(10), Y + P.S(4), L"l1I|  O0o  rn m  ,.;:  ({[]})  5S 8B  -_=~", Mono, kText);
    P.Text(Page.left + P.S(10), Y + P.S(20), L"if (l1 != I1 && O0 == 0O) { rn = m; }", Mono, 0x206020);

    // Controls in a group at the right of the page.
    const int Gx = 600, Gy = 120;
    RECT Group = L.At(Gx, Gy, 244, 320);
    DrawEdge(P.Dc(), &Group, EDGE_ETCHED, BF_RECT);
    const int Caption = P.TextWidth(L" Options ", P.Font(8, false));
    P.Fill({L.X(Gx + 8), L.Y(Gy - 6), L.X(Gx + 8) + Caption, L.Y(Gy + 8)}, kWhite);  // breaks the etched line
    P.Text(L.X(Gx + 8), L.Y(Gy - 6), L" Options ", P.Font(8, false), kText);
    struct Box {
        const wchar_t* Caption;
        UINT State;
    };
    static constexpr Box kBoxes[] = {{L"Snap to pixels", DFCS_BUTTONCHECK | DFCS_CHECKED},
                                     {L"Show the ruler", DFCS_BUTTONCHECK | DFCS_CHECKED},
                                     {L"Wrap long lines", DFCS_BUTTONCHECK},
                                     {L"Read-only (locked)", DFCS_BUTTONCHECK | DFCS_INACTIVE}};
    for (int I = 0; I < 4; ++I) {
        RECT Check = L.At(Gx + 12, Gy + 14 + I * 22, 13, 13);
        DrawFrameControl(P.Dc(), &Check, DFC_BUTTON, kBoxes[I].State);
        P.Text(L.X(Gx + 32), L.Y(Gy + 14 + I * 22), kBoxes[I].Caption, P.Font(8, false),
               kBoxes[I].State & DFCS_INACTIVE ? kShadow : kText);
    }
    static constexpr const wchar_t* kRadios[] = {L"Pixels", L"Points", L"Millimetres"};
    for (int I = 0; I < 3; ++I) {
        RECT Radio = L.At(Gx + 12, Gy + 108 + I * 20, 13, 13);
        DrawFrameControl(P.Dc(), &Radio, DFC_BUTTON, DFCS_BUTTONRADIO | (I == 0 ? DFCS_CHECKED : 0));
        P.Text(L.X(Gx + 32), L.Y(Gy + 108 + I * 20), kRadios[I], P.Font(8, I == 0), kText);
    }
    // An edit field with a caret, a slider and a progress bar.
    P.Text(L.X(Gx + 12), L.Y(Gy + 177), L"Width:", P.Font(8, false), kText);
    RECT Edit = L.At(Gx + 60, Gy + 173, 80, 21);
    P.Fill(Edit, kWhite);
    DrawEdge(P.Dc(), &Edit, EDGE_SUNKEN, BF_RECT);
    const int Ew = P.Text(Edit.left + P.S(5), Edit.top + P.S(4), L"1920 px", P.Font(8, false), kText);
    P.Line(Edit.left + P.S(5) + Ew + 1, Edit.top + P.S(3), Edit.left + P.S(5) + Ew + 1, Edit.bottom - P.S(3), kBlack);
    RECT Track = L.At(Gx + 12, Gy + 214, 220, 4);
    DrawEdge(P.Dc(), &Track, EDGE_SUNKEN, BF_RECT);
    for (int T = 0; T <= 10; ++T)
        P.Line(L.X(Gx + 16 + T * 21), L.Y(Gy + 226), L.X(Gx + 16 + T * 21), L.Y(Gy + 231), kText);
    RECT Knob = L.At(Gx + 100, Gy + 205, 11, 21);
    DrawFrameControl(P.Dc(), &Knob, DFC_BUTTON, DFCS_BUTTONPUSH);
    RECT Progress = L.At(Gx + 12, Gy + 244, 220, 18);
    DrawEdge(P.Dc(), &Progress, EDGE_SUNKEN, BF_RECT);
    for (int Block = 0; Block < 14; ++Block) P.Fill(L.At(Gx + 15 + Block * 10, Gy + 247, 8, 12), 0x20A040);
    // Push buttons.
    static constexpr const wchar_t* kButtons[] = {L"OK", L"Cancel", L"Apply"};
    for (int I = 0; I < 3; ++I) {
        RECT Button = L.At(Gx + 12 + I * 76, Gy + 280, 68, 25);
        DrawFrameControl(P.Dc(), &Button, DFC_BUTTON, DFCS_BUTTONPUSH);
        if (I == 0) P.Frame(Button, kBlack);  // the default button
        HFONT Font = P.Font(8, false);
        const int Tw = P.TextWidth(kButtons[I], Font);
        P.Text((Button.left + Button.right - Tw) / 2, Button.top + P.S(6), kButtons[I], Font, kText);
    }
}

// The ruler window: rulers along the top and the left with a tick every 2 pixels, graph paper with a
// one-pixel line every 10 and a darker one every 50, and a few shapes at known places.
void DrawRuler(Place& L) {
    Painter& P = L.P;
    RECT Client = DrawWindow(L, 900, 16, 560, 380, L"Ruler - 1 px grid", false);
    const int Band = P.S(22);
    RECT Paper{Client.left + Band, Client.top + Band, Client.right, Client.bottom};
    P.Fill({Client.left, Client.top, Client.right, Paper.top}, 0xFFF4C8);
    P.Fill({Client.left, Paper.top, Paper.left, Client.bottom}, 0xFFF4C8);
    P.Fill(Paper, kWhite);
    for (int X = Paper.left; X < Paper.right; ++X) {
        const int N = X - Paper.left;
        if (N % 10 == 0) P.Line(X, Paper.top, X, Paper.bottom, N % 50 == 0 ? 0x7090C0 : 0xC8D8F0);
    }
    for (int Y = Paper.top; Y < Paper.bottom; ++Y) {
        const int N = Y - Paper.top;
        if (N % 10 == 0) P.Line(Paper.left, Y, Paper.right, Y, N % 50 == 0 ? 0x7090C0 : 0xC8D8F0);
    }
    // Rulers: in the screen's own pixels, so the ticks are one pixel apart at every dpi.
    HFONT Small = P.Font(6, false);
    for (int N = 0; Paper.left + N < Paper.right; N += 2) {
        const int Len = N % 50 == 0 ? 12 : N % 10 == 0 ? 7 : 3, X = Paper.left + N;
        P.Line(X, Paper.top - 1, X, Paper.top - 1 - Len, kBlack);
        if (N % 50 == 0 && N > 0) P.Text(X + 2, Client.top + 1, std::to_wstring(N), Small, kBlack);
    }
    for (int N = 0; Paper.top + N < Paper.bottom; N += 2) {
        const int Len = N % 50 == 0 ? 12 : N % 10 == 0 ? 7 : 3, Y = Paper.top + N;
        P.Line(Paper.left - 1, Y, Paper.left - 1 - Len, Y, kBlack);
        if (N % 50 == 0 && N > 0) P.Text(Client.left + 1, Y + 1, std::to_wstring(N), Small, kBlack);
    }
    // Shapes at known places on the paper: a box, a circle, a diagonal, single pixels with their
    // positions, and fine patterns one pixel apart.
    auto At = [&](int X, int Y) { return POINT{Paper.left + X, Paper.top + Y}; };
    P.Frame({At(40, 40).x, At(40, 40).y, At(141, 101).x, At(141, 101).y}, kAccent);
    P.Fill({At(45, 45).x, At(45, 45).y, At(95, 70).x, At(95, 70).y}, 0xFFC040);
    P.Ellipse({At(180, 30).x, At(180, 30).y, At(261, 111).x, At(261, 111).y}, 0x009060);
    P.Line(At(300, 30).x, At(300, 30).y, At(420, 110).x, At(420, 110).y, kRed);
    HFONT Label = P.Font(7, false);
    const POINT Dots[] = {{60, 160}, {63, 160}, {60, 163}, {200, 180}, {330, 150}};
    for (const POINT& D : Dots) {
        const POINT Q = At(D.x, D.y);
        SetPixel(P.Dc(), Q.x, Q.y, Ref(kRed));
    }
    P.Text(At(68, 154).x, At(68, 154).y, L"3 px apart", Label, kText);
    P.Text(At(186, 114).x, At(186, 114).y, L"81 px across", Label, 0x009060);
    P.Text(At(376, 96).x, At(376, 96).y, L"2 : 3", Label, kRed);
    P.Text(At(206, 174).x, At(206, 174).y, L"(200, 180)", Label, kText);
    P.Text(At(336, 144).x, At(336, 144).y, L"(330, 150)", Label, kText);
    // Patterns: a one-pixel checkerboard, one-pixel rows, one-pixel columns, a two-pixel checkerboard.
    for (int I = 0; I < 4; ++I) {
        const POINT Q = At(40 + I * 100, 220);
        RECT R{Q.x, Q.y, Q.x + 80, Q.y + 60};
        P.Pixels(R, L.Clip, [I](int X, int Y) {
            const bool On = I == 0   ? (X + Y) % 2 == 0
                            : I == 1 ? Y % 2 == 0
                            : I == 2 ? X % 2 == 0
                                     : (X / 2 + Y / 2) % 2 == 0;
            return On ? 0x202020u : 0xFFFFFFu;
        });
        P.Frame({R.left - 1, R.top - 1, R.right + 1, R.bottom + 1}, kAccent);
    }
}

// The colours window: hue across and lightness down, a grey ramp in 16 steps and a smooth one.
void DrawColours(Place& L) {
    Painter& P = L.P;
    RECT Client = DrawWindow(L, 900, 420, 560, 220, L"Colours", false);
    RECT Field{Client.left + P.S(8), Client.top + P.S(8), Client.right - P.S(8), Client.top + P.S(128)};
    const double Fw = Field.right - Field.left, Fh = Field.bottom - Field.top;
    P.Pixels(Field, L.Clip, [&](int X, int Y) {
        const double H = X / Fw * 6.0, V = Y / Fh;
        const double F = H - std::floor(H);
        Rgb Hue;
        switch (static_cast<int>(H) % 6) {
            case 0:
                Hue = {255, 255 * F, 0};
                break;
            case 1:
                Hue = {255 * (1 - F), 255, 0};
                break;
            case 2:
                Hue = {0, 255, 255 * F};
                break;
            case 3:
                Hue = {0, 255 * (1 - F), 255};
                break;
            case 4:
                Hue = {255 * F, 0, 255};
                break;
            default:
                Hue = {255, 0, 255 * (1 - F)};
                break;
        }
        return Pack(V < 0.5 ? Mix(Rgb{255, 255, 255}, Hue, V * 2) : Mix(Hue, Rgb{0, 0, 0}, V * 2 - 1));
    });
    RECT Steps{Field.left, Field.bottom + P.S(8), Field.right, Field.bottom + P.S(30)};
    const int Sw = Steps.right - Steps.left;
    P.Pixels(Steps, L.Clip, [&](int X, int) {
        const int Step = X * 16 / Sw;
        return Pack(Rgb{Step * 17.0, Step * 17.0, Step * 17.0});
    });
    RECT Ramp{Field.left, Steps.bottom + P.S(6), Field.right, Steps.bottom + P.S(28)};
    P.Pixels(Ramp, L.Clip, [&](int X, int) {
        const double G = 255.0 * X / (Sw - 1);
        return Pack(Rgb{G, G, G});
    });
}

// The picture viewer with the landscape.
void DrawPhoto(Place& L) {
    Painter& P = L.P;
    RECT Client = DrawWindow(L, 110, 540, 540, 380, L"Lake at dusk.jpg", false);
    P.Fill(Client, 0x303030);
    RECT Photo{Client.left + P.S(10), Client.top + P.S(10), Client.right - P.S(10), Client.bottom - P.S(10)};
    const double W = Photo.right - Photo.left, H = Photo.bottom - Photo.top;
    P.Pixels(Photo, L.Clip, [&](int X, int Y) { return Pack(PhotoPixel(X / W, Y / H, X, Y)); });
}

// A sticky note with a short list in two weights.
void DrawNote(Place& L) {
    Painter& P = L.P;
    RECT Note = L.At(680, 560, 190, 170);
    P.Fill(Note, 0xFFF08C);
    P.Fill({Note.left, Note.top, Note.right, Note.top + P.S(14)}, 0xF2DC60);
    P.Line(Note.left, Note.bottom, Note.right, Note.bottom, 0x807030);
    P.Line(Note.right, Note.top, Note.right, Note.bottom + 1, 0x807030);
    const wchar_t* Lines[] = {
        L"To do",       L"- align the logo", L"- 12 px gutters", L"- check 1 px borders", L"- icons at 16 and 32",
        L"Friday 10:30"};
    for (int I = 0; I < 6; ++I)
        P.Text(Note.left + P.S(10), Note.top + P.S(20 + I * 22), Lines[I], P.Font(I == 0 ? 11 : 9, I == 0 || I == 5),
               I == 5 ? kRed : 0x303020);
}

struct MonitorList {
    std::vector<RECT> Rects;
    std::vector<bool> Primary;
};

BOOL CALLBACK CollectMonitor(HMONITOR Monitor, HDC, LPRECT, LPARAM Data) {
    auto* List = reinterpret_cast<MonitorList*>(Data);
    MONITORINFO Info{};
    Info.cbSize = sizeof Info;
    if (GetMonitorInfoW(Monitor, &Info)) {
        List->Rects.push_back(Info.rcMonitor);
        List->Primary.push_back((Info.dwFlags & MONITORINFOF_PRIMARY) != 0);
    }
    return TRUE;
}

// The whole desktop, every monitor, into a 32-bit bitmap of the virtual screen.
class Backdrop {
public:
    Backdrop(RECT Virtual, int Dpi) : FVirtual(Virtual) {
        const int W = Virtual.right - Virtual.left, H = Virtual.bottom - Virtual.top;
        FDc.reset(ThrowIfNull(CreateCompatibleDC(nullptr), "CreateCompatibleDC"));
        BITMAPINFO Info{};
        Info.bmiHeader.biSize = sizeof Info.bmiHeader;
        Info.bmiHeader.biWidth = W;
        Info.bmiHeader.biHeight = -H;  // top-down rows
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        Info.bmiHeader.biCompression = BI_RGB;
        void* Bits = nullptr;
        FBitmap.reset(
            ThrowIfNull(CreateDIBSection(FDc.get(), &Info, DIB_RGB_COLORS, &Bits, nullptr, 0), "CreateDIBSection"));
        FSelected = std::make_unique<SelectedObject>(FDc.get(), FBitmap.get());
        Paint(static_cast<uint32_t*>(Bits), W, H, Dpi);
    }
    HDC Dc() const { return FDc.get(); }

private:
    void Paint(uint32_t* Bits, int W, int H, int Dpi) {
        MonitorList Monitors;
        EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&Monitors));
        Painter P(FDc.get(), Bits, W, H, Dpi);
        P.Fill({0, 0, W, H}, kBlack);
        const POINT Origin{-FVirtual.left, -FVirtual.top};
        for (size_t I = 0; I < Monitors.Rects.size(); ++I) {
            RECT M = Monitors.Rects[I];
            OffsetRect(&M, Origin.x, Origin.y);
            const int Saved = SaveDC(FDc.get());
            IntersectClipRect(FDc.get(), M.left, M.top, M.right, M.bottom);
            Place L{P, Origin, M};
            DrawWallpaper(L, M);
            if (Monitors.Primary[I]) {
                static constexpr const wchar_t* kIcons[] = {L"Documents", L"Notes.txt", L"Photos", L"Bin"};
                for (int Icon = 0; Icon < 4; ++Icon) DrawIcon(L, 30, 20 + Icon * 84, Icon, kIcons[Icon]);
            }
            DrawPhoto(L);
            DrawNote(L);
            DrawColours(L);
            DrawRuler(L);
            DrawNotes(L);
            RestoreDC(FDc.get(), Saved);
        }
        GdiFlush();
    }

    RECT FVirtual;
    // Declared in the order of making, so they go in the reverse: the selection, the bitmap, the DC.
    unique_memory_dc FDc;
    unique_bitmap FBitmap;
    std::unique_ptr<SelectedObject> FSelected;
};

std::unique_ptr<Backdrop> GBackdrop;  // the picture the window shows, made before the window

LRESULT CALLBACK SceneWindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    try {
        switch (Msg) {
            case WM_ERASEBKGND:
                return 1;  // the paint covers every pixel
            case WM_PAINT: {
                PAINTSTRUCT Ps;
                HDC Dc = BeginPaint(Wnd, &Ps);
                if (GBackdrop)
                    BitBlt(Dc, Ps.rcPaint.left, Ps.rcPaint.top, Ps.rcPaint.right - Ps.rcPaint.left,
                           Ps.rcPaint.bottom - Ps.rcPaint.top, GBackdrop->Dc(), Ps.rcPaint.left, Ps.rcPaint.top,
                           SRCCOPY);
                EndPaint(Wnd, &Ps);
                return 0;
            }
            case WM_KEYDOWN:
                if (WParam == VK_ESCAPE) DestroyWindow(Wnd);
                return 0;
            case WM_DESTROY:
                PostQuitMessage(0);
                return 0;
        }
    } catch (...) {
        // A failed paint leaves the window as it was; the backdrop has nothing to report.
    }
    return DefWindowProcW(Wnd, Msg, WParam, LParam);
}

int Show() {
    SetProcessDPIAware();  // the backdrop is drawn in the screen's own pixels
    const RECT Virtual{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                       GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                       GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    int Dpi = 96;
    if (HDC Screen = GetDC(nullptr)) {
        Dpi = GetDeviceCaps(Screen, LOGPIXELSY);
        ReleaseDC(nullptr, Screen);
    }
    GBackdrop = std::make_unique<Backdrop>(Virtual, Dpi);

    WNDCLASSW Wc{};
    Wc.lpfnWndProc = SceneWindowProc;
    Wc.hInstance = GetModuleHandleW(nullptr);
    Wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    Wc.lpszClassName = kSceneClass;
    ThrowIfNull(RegisterClassW(&Wc), "RegisterClass");
    HWND Wnd = ThrowIfNull(CreateWindowExW(WS_EX_TOOLWINDOW, kSceneClass, L"TQScene", WS_POPUP, Virtual.left,
                                           Virtual.top, Virtual.right - Virtual.left, Virtual.bottom - Virtual.top,
                                           nullptr, nullptr, Wc.hInstance, nullptr),
                           "CreateWindow");
    ShowWindow(Wnd, SW_SHOW);
    UpdateWindow(Wnd);
    std::printf("ready\n");
    std::fflush(stdout);
    MSG M;
    while (GetMessageW(&M, nullptr, 0, 0) > 0) {
        TranslateMessage(&M);
        DispatchMessageW(&M);
    }
    GBackdrop.reset();
    return 0;
}

int Close() {
    HWND Wnd = FindWindowW(kSceneClass, nullptr);
    if (!Wnd) {
        std::fprintf(stderr, "TQScene: no backdrop is shown\n");
        return 1;
    }
    PostMessageW(Wnd, WM_CLOSE, 0, 0);
    for (int I = 0; I < 100 && IsWindow(Wnd); ++I) Sleep(100);
    return IsWindow(Wnd) ? 1 : 0;
}

// "ctrl+shift+v": modifiers and one key, by name. Returns false for a name it does not know.
bool ParseKeys(const std::wstring& Text, std::vector<WORD>& Keys) {
    size_t Start = 0;
    while (Start <= Text.size()) {
        size_t End = Text.find(L'+', Start);
        if (End == std::wstring::npos) End = Text.size();
        std::wstring Name = Text.substr(Start, End - Start);
        for (auto& C : Name) C = static_cast<wchar_t>(std::towlower(C));
        if (Name == L"ctrl")
            Keys.push_back(VK_CONTROL);
        else if (Name == L"shift")
            Keys.push_back(VK_SHIFT);
        else if (Name == L"alt")
            Keys.push_back(VK_MENU);
        else if (Name == L"esc")
            Keys.push_back(VK_ESCAPE);
        else if (Name.size() == 1 && std::iswalnum(Name[0]))
            Keys.push_back(static_cast<WORD>(std::towupper(Name[0])));
        else if (Name.size() >= 2 && Name[0] == L'f' && std::iswdigit(Name[1])) {
            const int N = std::stoi(Name.substr(1));
            if (N < 1 || N > 12) return false;
            Keys.push_back(static_cast<WORD>(VK_F1 + N - 1));
        } else
            return false;
        Start = End + 1;
    }
    return !Keys.empty();
}

int Press(const wchar_t* Text) {
    std::vector<WORD> Keys;
    if (!ParseKeys(Text, Keys)) {
        std::fprintf(stderr, "TQScene: keys are written like ctrl+shift+v, alt+f4 or esc\n");
        return 2;
    }
    std::vector<INPUT> Inputs;
    auto Add = [&](WORD Key, bool Up) {
        INPUT In{};
        In.type = INPUT_KEYBOARD;
        In.ki.wVk = Key;
        In.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
        Inputs.push_back(In);
    };
    for (WORD Key : Keys) Add(Key, false);
    std::for_each(Keys.rbegin(), Keys.rend(), [&](WORD Key) { Add(Key, true); });
    const UINT Sent = SendInput(static_cast<UINT>(Inputs.size()), Inputs.data(), sizeof(INPUT));
    return Sent == Inputs.size() ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    try {
        if (argc == 1 || (argc == 2 && std::wcscmp(argv[1], L"show") == 0)) return Show();
        if (argc == 2 && std::wcscmp(argv[1], L"close") == 0) return Close();
        if (argc == 3 && std::wcscmp(argv[1], L"press") == 0) return Press(argv[2]);
    } catch (const std::exception& Failure) {
        std::fprintf(stderr, "TQScene: %s\n", Failure.what());
        return 1;
    }
    std::fprintf(stderr, "usage: TQScene [show] | TQScene close | TQScene press KEYS\n");
    return 2;
}
