// One copy, whatever the rights: a start while the mutex is held, also out of reach as an elevated copy
// or another user's holds it, tells the running copy to quit and ends with 0, showing nothing. This
// process plays the running copy: it holds the mutex and, in some rows, owns a controller window.

#include <windows.h>
#include <gtest/gtest.h>

#include <sddl.h>  // after <windows.h>, which it needs

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/E2E.h"
#include "tests/support/Cases.h"

namespace {

using e2e::TProcess;

constexpr DWORD kEnd = 10000;  // bound for the start to end

// The single-instance mutex held by this process; out of reach: with a DACL that grants others only
// SYNCHRONIZE, as a copy of higher integrity or another user's holds it for this process.
class TMutexHolder {
public:
    explicit TMutexHolder(bool OutOfReach) {
        PSECURITY_DESCRIPTOR Descriptor = nullptr;
        if (OutOfReach && !ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;0x00100000;;;WD)",
                                                                                SDDL_REVISION_1, &Descriptor, nullptr))
            return;
        SECURITY_ATTRIBUTES Attributes{sizeof Attributes, Descriptor, FALSE};
        FMutex = CreateMutexW(OutOfReach ? &Attributes : nullptr, TRUE, tq::kMutexName);
        if (Descriptor != nullptr) LocalFree(Descriptor);
    }
    ~TMutexHolder() {
        if (FMutex != nullptr) CloseHandle(FMutex);
    }
    TMutexHolder(const TMutexHolder&) = delete;
    TMutexHolder& operator=(const TMutexHolder&) = delete;
    bool Held() const { return FMutex != nullptr; }

private:
    HANDLE FMutex = nullptr;
};

struct HeldCase {
    const char* Name;
    bool OutOfReach;
    bool WithWindow;
};

class SingleInstanceE2E : public ::testing::TestWithParam<HeldCase> {};

TEST_P(SingleInstanceE2E, AStartWhileHeldTellsTheCopyToQuitAndShowsNothing) {
    const HeldCase& C = GetParam();
    TMutexHolder Mutex(C.OutOfReach);
    ASSERT_TRUE(Mutex.Held());
    if (C.OutOfReach) {
        // Out of reach even for its creator: an ordinary open is refused, as the start's will be.
        const HANDLE Opened = CreateMutexW(nullptr, TRUE, tq::kMutexName);
        const DWORD Error = GetLastError();
        if (Opened != nullptr) CloseHandle(Opened);
        ASSERT_EQ(Opened, nullptr);
        ASSERT_EQ(Error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    std::optional<e2e::THostWindow> Running;
    if (C.WithWindow) {
        Running.emplace(tq::kCrossHairClassW);
        ASSERT_NE(Running->Window(), nullptr);
    }

    TProcess Start(L"TQCrossHair.exe");
    ASSERT_TRUE(Start.Started());
    bool Shown = false;
    const bool Ended = e2e::WaitUntil(kEnd, [&] {
        for (HWND W : e2e::ProcessWindows(Start.Pid()))
            if (IsWindowVisible(W)) Shown = true;
        return Start.Ended();
    });
    ASSERT_TRUE(Ended) << "the start runs as a first copy";
    DWORD Code = 1234;
    ASSERT_TRUE(Start.WaitForExit(0, &Code));
    EXPECT_EQ(Code, 0u);
    EXPECT_FALSE(Shown);
    if (C.WithWindow) {
        EXPECT_EQ(Running->Texts(), std::vector<std::string>{"TQQuitNow"});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SingleInstanceE2E,
                         ::testing::Values(HeldCase{"out of reach, with a running controller", true, true},
                                           HeldCase{"out of reach, without a window", true, false},
                                           HeldCase{"held with our rights, with a running controller", false, true},
                                           HeldCase{"held with our rights, without a window", false, false}),
                         tq::test::CaseName());

}  // namespace
