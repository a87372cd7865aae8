// The help rows: which hotkey does what, composed once at start-up and laid out for the line mode.

#include <array>
#include <memory>

#include "base/ErrorPolicy.h"
#include "forms/Controls.h"
#include "magnifier/Magnifier.h"
#include "magnifier/core/HelpText.h"

namespace tq {

using forms::Must;
using forms::TPanel;

namespace {

constexpr TColor kHelpRowTextColor = 0xFFFFFF;  // white on the information panel's blue
constexpr int kHelpRowHeight = 16;

forms::TAlignment ToAlignment(TRowAlignment Alignment) {
    return Alignment == TRowAlignment::Center ? forms::TAlignment::taCenter : forms::TAlignment::taLeftJustify;
}

}  // namespace

void TMagnifier::CreateHelpRows(bool EscIsOurs, const std::optional<std::string>& PauseKeyText) {
    forms::TForm& Magnifier = Must(FMagnifier, "magnifier");
    TPanel& Info = Must(FInfoPanel, "information panel");
    for (forms::TPanel*& Row : FHelpRows) {
        Row = Magnifier.Adopt(std::make_unique<TPanel>(&Info));
        Row->SetBevelInner(forms::TBevelCut::bvNone);
        Row->SetBevelOuter(forms::TBevelCut::bvNone);
        Row->SetHeight(Scaled(kHelpRowHeight));
        Row->SetColor(Info.Color());
        Row->Font().SetName(kMagnifierFontName);
        Row->Font().SetHeight(Scaled(kMagnifierFontHeight));
        Row->Font().SetColor(kHelpRowTextColor);
        Row->Font().SetBold(true);
        Row->SetAlignment(forms::TAlignment::taLeftJustify);
        Row->SetAlign(forms::TAlign::alTop);
    }
    // The rows name their fixed combinations whatever the registration gave; only the close row
    // depends on it (without Esc the crosshair is closed by starting it again).
    const THelpRowTexts Texts = ComposeHelpRows(FMinScreenWidth, EscIsOurs, PauseKeyText);
    for (int I = 0; I < kHelpRowCount; ++I) FHelpRows[I]->SetCaption(forms::Widen(Texts.Rows[I]));
    FPauseRowText = Texts.PauseRowText;
}

void TMagnifier::UpdateHelpRows() {
    IgnoreFailure([&] {
        std::array<std::string, kHelpRowCount> Captions;
        for (int I = 0; I < kHelpRowCount; ++I) Captions[I] = forms::Narrow(Must(FHelpRows[I], "help row").Caption());
        const THelpLayout Layout = LayoutHelpRows(FTracking.Mode(), FMinScreenWidth, FPauseRowText, Captions);

        TPanel& Row0 = *FHelpRows[0];
        Row0.SetAlignment(ToAlignment(Layout.Row0Alignment));
        Row0.Font().SetBold(Layout.Row0Bold);
        Row0.SetCaption(forms::Widen(Layout.Row0Caption));

        // Top-aligned rows stand in index order under the coordinate bar; a hidden row takes no room.
        TPanel& Coord = Must(FCoordPanel, "coordinate bar");
        for (int I = 0; I < kHelpRowCount; ++I) {
            TPanel& Row = *FHelpRows[I];
            Row.SetVisible(Layout.Visible[I]);
            Row.SetTop(HelpRowTop(Coord.Top(), Coord.Height(), I, Row.Height()));
        }

        const int ClientWidth = Must(FMagnifier, "magnifier").ClientWidth();
        Must(FPausedLabel, "paused label").SetLeft(PausedLabelLeft(FTracking.Mode(), ClientWidth, Scale()));
    });
}

void TMagnifier::ScaleHelpRows() {
    TPanel& Coord = Must(FCoordPanel, "coordinate bar");
    for (int I = 0; I < kHelpRowCount; ++I) {
        TPanel& Row = Must(FHelpRows[I], "help row");
        Row.SetHeight(Scaled(kHelpRowHeight));
        Row.Font().SetHeight(Scaled(kMagnifierFontHeight));
        Row.SetTop(HelpRowTop(Coord.Top(), Coord.Height(), I, Row.Height()));
    }
    // In the strips the label stands left of the centred readout: at the new scale and width.
    const int ClientWidth = Must(FMagnifier, "magnifier").ClientWidth();
    Must(FPausedLabel, "paused label").SetLeft(PausedLabelLeft(FTracking.Mode(), ClientWidth, Scale()));
}

}  // namespace tq
