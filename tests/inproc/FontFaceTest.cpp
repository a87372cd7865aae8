// The faces the program's fonts resolve to. The program asks for Tahoma; when the platform has no
// Tahoma its font mapper quietly draws another, wider face, and every pixel test and picture then
// checks that face instead of the program's. The rig puts Wine's own Tahoma into each of its prefixes.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "forms/Controls.h"
#include "tests/inproc/ControllerFixture.h"
#include "tests/support/Cases.h"

namespace tq::test {
namespace {

// The font GDI realises for a TFont once it is selected: its face, as GetTextFace reports it, and its
// weight and character height (the cell less the internal leading), as GetTextMetrics does.
struct Realised {
    std::wstring Face;
    LONG Weight = 0;
    LONG CharHeight = 0;
};
Realised RealisedOf(forms::TFont& Font) {
    forms::TDeleteDC dc(CreateCompatibleDC(nullptr));
    if (dc.Get() == nullptr) return {L"(no DC)"};
    forms::TSelectObject selected(dc.Get(), Font.Handle());
    wchar_t face[LF_FACESIZE] = {};
    if (GetTextFaceW(dc.Get(), LF_FACESIZE, face) == 0) return {L"(no face)"};
    TEXTMETRICW metrics{};
    if (!GetTextMetricsW(dc.Get(), &metrics)) return {face};
    return {face, metrics.tmWeight, metrics.tmHeight - metrics.tmInternalLeading};
}
std::wstring FaceOf(forms::TFont& Font) { return RealisedOf(Font).Face; }

// The controls of the magnifier whose fonts the program sets, each read from the live window tree.
forms::TFont& CoordinateBarFont(TMainForm& F) { return F.Magnifier()->Controls().CoordPanel->Font(); }
forms::TFont& PausedLabelFont(TMainForm& F) { return F.Magnifier()->Controls().PausedLabel->Font(); }
forms::TFont& FirstHelpRowFont(TMainForm& F) { return F.Magnifier()->Controls().HelpRows[0]->Font(); }
forms::TFont& LastHelpRowFont(TMainForm& F) { return F.Magnifier()->Controls().HelpRows[5]->Font(); }
forms::TFont& FrameFont(TMainForm& F) { return F.Magnifier()->Controls().FramePanel->Font(); }

struct FaceCase {
    const char* Name;
    forms::TFont& (*FontOf)(TMainForm& F);
    bool Bold;  // what the program asks for: both of Tahoma's files must be found
};

class ProgramFont : public ControllerTest, public testing::WithParamInterface<FaceCase> {};

TEST_P(ProgramFont, ResolvesToTahoma) {
    TMainForm& F = Start(Positions(2));
    ASSERT_NE(F.Magnifier(), nullptr);
    forms::TFont& Font = GetParam().FontOf(F);
    EXPECT_EQ(Font.Name(), L"Tahoma") << "the face the program asks for";
    EXPECT_EQ(Font.Bold(), GetParam().Bold);
    const Realised drawn = RealisedOf(Font);
    EXPECT_EQ(drawn.Face, L"Tahoma") << "the face the platform draws with";
    EXPECT_EQ(drawn.Weight, GetParam().Bold ? FW_BOLD : FW_NORMAL);
    EXPECT_EQ(drawn.CharHeight, -Font.Height()) << "the character height asked for";
}

INSTANTIATE_TEST_SUITE_P(Controls, ProgramFont,
                         testing::Values(FaceCase{"CoordinateBar", CoordinateBarFont, true},
                                         FaceCase{"PausedLabel", PausedLabelFont, true},
                                         FaceCase{"FirstHelpRow", FirstHelpRowFont, true},
                                         FaceCase{"LastHelpRow", LastHelpRowFont, true},
                                         FaceCase{"Frame", FrameFont, false}),
                         CaseName());

// The form layer's own default, which every control starts from.
TEST(FontFace, TheFormLayersDefaultResolvesToTahomaInBothWeights) {
    forms::TFont Font;
    EXPECT_EQ(FaceOf(Font), L"Tahoma");
    Font.SetBold(true);
    EXPECT_EQ(FaceOf(Font), L"Tahoma");
}

}  // namespace
}  // namespace tq::test
