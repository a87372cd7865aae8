// No library is loaded from the program's own folder: a stand-in that leaves a marker when it is
// loaded, lying beside a copy of the program under a system library's name, is never run, and the
// program starts, works and ends as usual.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/E2E.h"

namespace {

using e2e::ExeDir;
using e2e::TProcess;

constexpr DWORD kWait = 15000;  // bound for every wait on the crosshair
constexpr wchar_t kStandIn[] = L"TQStandInLibrary.dll";

bool Exists(const std::wstring& Path) { return GetFileAttributesW(Path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A folder of the test's own beside the test programs, holding a copy of the program and the stand-in
// under a system library's name, as a downloads folder might; removed with what is in it at the end.
class TUnpackFolder {
public:
    explicit TUnpackFolder(const std::wstring& LibraryName)
        : FName(L"tq-unpacked-" + std::to_wstring(GetCurrentProcessId())),
          FFolder(ExeDir() + FName + L"\\"),
          FLibrary(FFolder + LibraryName) {
        FMade = CreateDirectoryW(FFolder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
        FReady = FMade &&
                 CopyFileW((ExeDir() + L"TQCrossHair.exe").c_str(), (FFolder + L"TQCrossHair.exe").c_str(), FALSE) &&
                 CopyFileW((ExeDir() + kStandIn).c_str(), FLibrary.c_str(), FALSE);
    }
    ~TUnpackFolder() {
        DeleteFileW((FFolder + L"TQCrossHair.exe").c_str());
        DeleteFileW(FLibrary.c_str());
        DeleteFileW(Marker().c_str());
        RemoveDirectoryW(FFolder.c_str());
    }
    // The folder could be made: the test program's own folder is writable.
    bool Made() const { return FMade; }
    bool Ready() const { return FReady; }
    // The program's copy, relative to the test program's folder.
    std::wstring Program() const { return FName + L"\\TQCrossHair.exe"; }
    std::wstring Library() const { return FLibrary; }
    std::wstring Marker() const { return FLibrary + L".loaded"; }

private:
    std::wstring FName;
    std::wstring FFolder;
    std::wstring FLibrary;
    bool FMade = false;
    bool FReady = false;
};

TEST(LibrarySearchE2E, TheStandInLeavesItsMarkerWhenItIsLoaded) {
    // The marker is what the test below watches: loaded by its path, the stand-in leaves it.
    TUnpackFolder Folder(L"TQStandInCopy.dll");
    if (!Folder.Made())
        GTEST_SKIP() << "the test program's folder is not writable: no copy of the stand-in can be made there";
    ASSERT_TRUE(Folder.Ready()) << "could not copy the program and the stand-in";
    ASSERT_FALSE(Exists(Folder.Marker()));
    const HMODULE Loaded = LoadLibraryW(Folder.Library().c_str());
    ASSERT_NE(Loaded, nullptr);
    FreeLibrary(Loaded);
    EXPECT_TRUE(Exists(Folder.Marker()));
}

TEST(LibrarySearchE2E, ADisplayLibraryBesideTheProgramIsNeverLoaded) {
    TUnpackFolder Folder(L"dwmapi.dll");
    if (!Folder.Made())
        GTEST_SKIP() << "the test program's folder is not writable: no copy of the program can be made there";
    ASSERT_TRUE(Folder.Ready()) << "could not copy the program and the stand-in";
    TProcess P(Folder.Program(), L"x 2 1 255 2 1 0 0 0");
    ASSERT_TRUE(P.Started());
    // It starts and works: the controller window and the magnifier are there.
    ASSERT_NE(e2e::WaitForProcessWindow(P, tq::kCrossHairClassW, kWait, true), nullptr);
    EXPECT_TRUE(e2e::WaitUntil(kWait, [&] {
        for (HWND W : e2e::ProcessWindows(P.Pid()))
            if (IsWindowVisible(W) && e2e::WindowBounds(W).Width > 100 && e2e::WindowBounds(W).Height > 100)
                return true;
        return false;
    })) << "no magnifier";
    // It ends on the text, as usual.
    ASSERT_TRUE(e2e::SendText("TQQuitNow"));
    DWORD Code = 1234;
    ASSERT_TRUE(P.WaitForExit(kWait, &Code));
    EXPECT_EQ(Code, 0u);
    EXPECT_FALSE(Exists(Folder.Marker())) << "the library beside the program was loaded";
}

}  // namespace
