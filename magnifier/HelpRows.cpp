// The help rows: which hotkey does what, composed once at start-up and laid out for the line mode.

#include <array>
#include <memory>

#include "controller/MainForm.h"
#include "controller/core/Commands.h"
#include "controller/core/Settings.h"
#include "forms/Controls.h"
#include "magnifier/core/HelpText.h"

namespace tq {

using forms::Must;
using forms::TPanel;

namespace {

constexpr wchar_t kHelpRowFontName[] = L"Tahoma";
constexpr int kHelpRowFontHeight = -11;
constexpr TColor kHelpRowTextColor = 0xFFFFFF;  // white on the information panel's blue
constexpr int kHelpRowHeight = 16;

forms::TAlignment ToAlignment(TRowAlignment Alignment) {
    return Alignment == TRowAlignment::Center ? forms::TAlignment::taCenter
                                              : forms::TAlignment::taLeftJustify;
}

}  // namespace

void TMainForm::CreateHelpRows() {
    forms::TForm& Magnifier = Must(FMagnifier, "magnifier");
    TPanel& Info = Must(FInfoPanel, "information panel");
    for (forms::TPanel*& Row : FHelpRows) {
        Row = Magnifier.Adopt(std::make_unique<TPanel>(&Info));
        Row->SetBevelInner(forms::TBevelCut::bvNone);
        Row->SetBevelOuter(forms::TBevelCut::bvNone);
        Row->SetHeight(FDisplay.Scaled(kHelpRowHeight));
        Row->SetColor(Info.Color());
        Row->Font().SetName(kHelpRowFontName);
        Row->Font().SetHeight(FDisplay.Scaled(kHelpRowFontHeight));
        Row->Font().SetColor(kHelpRowTextColor);
        Row->Font().SetBold(true);
        Row->SetAlignment(forms::TAlignment::taLeftJustify);
        Row->SetAlign(forms::TAlign::alTop);
    }
    // The rows name their fixed combinations whatever the registration gave; only the close row
    // depends on it (without Esc the crosshair is closed by starting it again).
    const THelpRowTexts Texts = ComposeHelpRows(FMinScreenWidth, FHotKeys.EscIsOurs(),
                                                PauseKeyTextPosition(Positions()));
    for (int I = 0; I < kHelpRowCount; ++I) FHelpRows[I]->SetCaption(forms::Widen(Texts.Rows[I]));
    FPauseRowText = Texts.PauseRowText;
}

void TMainForm::UpdateHelpRows() {
    if (!FUiReady) return;
    IgnoreFailure([&] {
        std::array<std::string, kHelpRowCount> Captions;
        for (int I = 0; I < kHelpRowCount; ++I)
            Captions[I] = forms::Narrow(Must(FHelpRows[I], "help row").Caption());
        const THelpLayout Layout = LayoutHelpRows(FMode, FMinScreenWidth, FPauseRowText, Captions);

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
        Must(FPausedLabel, "paused label")
            .SetLeft(PausedLabelLeft(FMode, ClientWidth, [this](int32_t V) { return FDisplay.Scaled(V); }));
    });
}

}  // namespace tq
