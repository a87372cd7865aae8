// System libraries come from the system folder only, both ways: by the loader's flag and by the full
// path of the systems that do not know the flag. The stand-in library lies beside this test program,
// where a search by bare name finds it: loaded from the system folder, it is not found at all.

#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "forms/Handles.h"
#include "forms/SystemLibrary.h"
#include "tests/support/Cases.h"
#include "tests/support/ChildProcess.h"

namespace forms {
namespace {

// The stand-in library's file name (tests/standin/): no system library has it.
constexpr wchar_t kStandIn[] = L"TQStandInLibrary.dll";

std::wstring Lower(std::wstring S) {
    for (wchar_t& C : S) C = static_cast<wchar_t>(std::towlower(C));
    return S;
}

std::wstring FolderOf(HMODULE Module) {
    wchar_t Path[MAX_PATH];
    const DWORD N = GetModuleFileNameW(Module, Path, MAX_PATH);
    const std::wstring P(Path, N);
    return Lower(P.substr(0, P.find_last_of(L"\\/")));
}

std::wstring SystemFolder() {
    wchar_t Path[MAX_PATH];
    const UINT N = GetSystemDirectoryW(Path, MAX_PATH);
    return Lower(std::wstring(Path, N));
}

struct SearchCase {
    const char* Name;
    TLibrarySearch How;
};

class SystemLibraryLoads : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SystemLibraryLoads, FromTheSystemFolderOnly) {
    const TLibrarySearch How = GetParam().How;
    if (How == TLibrarySearch::SystemFolderFlag && SystemLibrarySearch() != TLibrarySearch::SystemFolderFlag)
        GTEST_SKIP() << "this system's loader does not know LOAD_LIBRARY_SEARCH_SYSTEM32";

    const TFreeLibrary Dwm(LoadSystemLibrary(L"dwmapi.dll", How));
    ASSERT_NE(Dwm.Get(), nullptr);
    EXPECT_EQ(FolderOf(Dwm.Get()), SystemFolder());

    // A search by bare name would find the stand-in beside this program (as data: nothing of it runs)...
    const std::wstring Beside = tq::test::ExeDir() + kStandIn;
    ASSERT_NE(GetFileAttributesW(Beside.c_str()), INVALID_FILE_ATTRIBUTES) << "the stand-in is built beside the tests";
    HMODULE AsData = LoadLibraryExW(kStandIn, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    EXPECT_NE(AsData, nullptr);
    if (AsData != nullptr) FreeLibrary(AsData);
    // ...from the system folder it is not there.
    const TFreeLibrary StandIn(LoadSystemLibrary(kStandIn, How));
    EXPECT_EQ(StandIn.Get(), nullptr);
    // Only a bare name is looked for: a path is never followed.
    const TFreeLibrary ByPath(LoadSystemLibrary(Beside.c_str(), How));
    EXPECT_EQ(ByPath.Get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemLibraryLoads,
                         ::testing::Values(SearchCase{"by the flag", TLibrarySearch::SystemFolderFlag},
                                           SearchCase{"by the full path", TLibrarySearch::FullPath}),
                         tq::test::CaseName());

}  // namespace
}  // namespace forms
