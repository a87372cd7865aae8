#pragma once
// Whether a pixel read off the screen shows a line window, for every test that reads one. Where
// layered windows show opaque (Wine, Windows without desktop composition) a line's pixel is the line's
// colour; where a compositor blends them (Windows 8 and later, Vista and 7 with composition) it is that
// colour blended at the window's opacity over what lies below. Either counts as the line, and nothing
// else does: where the line is missing the pixel shows what lies below it, where it is drawn twice the
// blend over the blend, and neither is the line. So the test must know what lies below; a background
// against which the four cannot be told apart fails the check, rather than letting it pass for nothing.
// Colours only (0x00BBGGRR), no <windows.h>: the pure tests check the matcher itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>

#include "base/Color.h"

namespace tq::test {

// The line windows' opacity, of 255.
inline constexpr uint8_t kLineAlpha = 175;

// Channels at most this far apart count as the same colour: a compositor's rounding of the blend stays
// well within it. The line, its blend, what lies below and the blend drawn twice must each lie more
// than twice as far from the two accepted colours, so that no pixel can pass for two of them.
inline constexpr int kLinePixelTolerance = 6;

// Over blended at Alpha (of 255) over Below, channel by channel, rounded.
inline TColor BlendOver(TColor Over, TColor Below, uint8_t Alpha) {
    TColor Out = 0;
    for (const int Shift : {0, 8, 16}) {
        const int Top = static_cast<int>(Over >> Shift & 0xFF);
        const int Bottom = static_cast<int>(Below >> Shift & 0xFF);
        const int Value = (Top * Alpha + Bottom * (255 - Alpha) + 127) / 255;
        Out |= static_cast<TColor>(Value) << Shift;
    }
    return Out;
}

// The largest difference of one channel.
inline int ColourDistance(TColor A, TColor B) {
    int Largest = 0;
    for (const int Shift : {0, 8, 16})
        Largest =
            std::max(Largest, std::abs(static_cast<int>(A >> Shift & 0xFF) - static_cast<int>(B >> Shift & 0xFF)));
    return Largest;
}

// What a pixel over a known background can show of a line of one colour and opacity.
class TLineLook {
public:
    TLineLook(TColor Line, TColor Below, uint8_t Alpha = kLineAlpha)
        : FLine(Line), FBelow(Below), FBlend(BlendOver(Line, Below, Alpha)), FTwice(BlendOver(Line, FBlend, Alpha)) {}

    // The pixel is the line: its colour, or its blend over the background.
    ::testing::AssertionResult Shown(TColor Pixel) const {
        if (!Distinct()) return Indistinct();
        if (IsLine(Pixel)) return ::testing::AssertionSuccess() << Describe(Pixel);
        return ::testing::AssertionFailure() << Describe(Pixel) << ": not the line";
    }

    // The pixel is not the line: neither its colour nor its blend over the background.
    ::testing::AssertionResult NotShown(TColor Pixel) const {
        if (!Distinct()) return Indistinct();
        if (!IsLine(Pixel)) return ::testing::AssertionSuccess() << Describe(Pixel);
        return ::testing::AssertionFailure() << Describe(Pixel) << ": the line";
    }

    // Whether the background tells the line (opaque or blended) from its absence and from a line drawn
    // twice.
    bool Distinct() const {
        constexpr int kApart = 2 * kLinePixelTolerance;
        for (const TColor Accepted : {FLine, FBlend})
            for (const TColor Refused : {FBelow, FTwice})
                if (ColourDistance(Accepted, Refused) <= kApart) return false;
        return true;
    }

private:
    bool IsLine(TColor Pixel) const {
        return ColourDistance(Pixel, FLine) <= kLinePixelTolerance ||
               ColourDistance(Pixel, FBlend) <= kLinePixelTolerance;
    }

    static std::string Hex(TColor C) {
        std::ostringstream Out;
        Out << std::hex << std::setw(6) << std::setfill('0') << C;
        return Out.str();
    }

    std::string Describe(TColor Pixel) const {
        return "pixel " + Hex(Pixel) + " (the line " + Hex(FLine) + ", blended " + Hex(FBlend) + ", drawn twice " +
               Hex(FTwice) + ", below " + Hex(FBelow) + ")";
    }

    ::testing::AssertionResult Indistinct() const {
        return ::testing::AssertionFailure() << "the background " << Hex(FBelow) << " does not tell the line "
                                             << Hex(FLine) << " (blended " << Hex(FBlend) << ") from its absence or "
                                             << "from a line drawn twice (" << Hex(FTwice) << ")";
    }

    TColor FLine;
    TColor FBelow;
    TColor FBlend;
    TColor FTwice;
};

// The pixel shows the line of colour Line over a background of colour Below: EXPECT_TRUE(ShowsLine(...)).
inline ::testing::AssertionResult ShowsLine(TColor Pixel, TColor Line, TColor Below, uint8_t Alpha = kLineAlpha) {
    return TLineLook(Line, Below, Alpha).Shown(Pixel);
}

// The pixel shows no such line (it shows the background, or anything else but the line).
inline ::testing::AssertionResult ShowsNoLine(TColor Pixel, TColor Line, TColor Below, uint8_t Alpha = kLineAlpha) {
    return TLineLook(Line, Below, Alpha).NotShown(Pixel);
}

}  // namespace tq::test
