// The program's entry: one running copy at a time, the controller, the message loop.
// Starting the program while a copy runs makes the running copy quit and starts nothing new, so the same
// launch switches the crosshair on and off.

#include <windows.h>

#include <memory>

#include "base/ErrorPolicy.h"
#include "base/Protocol.h"
#include "controller/HostLink.h"
#include "controller/MainForm.h"
#include "controller/core/HostText.h"
#include "controller/core/Settings.h"
#include "controller/core/SingleInstance.h"
#include "forms/SystemLibrary.h"

using forms::Application;
using tq::IgnoreFailure;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before anything loads a library for us: from the system folder only, never from the folder the
    // program was unpacked to. Where the system cannot restrict the search, the program's own loads
    // still name the system folder (forms::LoadSystemLibrary).
    forms::RestrictLibrarySearch();

    IgnoreFailure([&] {
        Application.SetTitle(tq::kApplicationTitle);
        Application.Initialize();
    });

    // Held for the whole life of the process and never released: the system frees it with the process.
    // A copy that holds it with rights above ours (elevated, or another user) counts as running too: we
    // tell it to quit and end, showing nothing, as when it runs with ours.
    const HANDLE mutex = CreateMutexW(nullptr, TRUE, tq::kMutexName);
    const DWORD mutexError = GetLastError();
    if (tq::InstanceRoleOf(mutex != nullptr, mutexError) == tq::TInstanceRole::Second) {
        IgnoreFailure([&] { tq::NotifyRunningInstance(tq::kQuitNowText); });
        return 0;
    }

    // When the session ends (shutdown, logoff, an installer's close), the program ends inside the
    // message that tells it, as after "TQQuitNow": the controller goes first (hotkeys, atoms, windows,
    // bitmaps), then the application window, and the process ends with exit code 0 (the form layer's
    // end of session never returns). In place before the controller is made, which Create puts into
    // `controller` before its FormCreate runs: an end that comes meanwhile frees what was made so far,
    // the hotkeys' atoms above all, which would outlive the process.
    std::unique_ptr<tq::TMainForm> controller;
    Application.OnEndSession = [&controller](void*) { controller.reset(); };
    IgnoreFailure([&] {
        Application.OnException = tq::IgnoreException;
        auto positions = tq::SplitCommandLine(forms::Narrow(GetCommandLineW()));
        tq::TMainForm::Create(std::move(positions), controller);
        Application.Run();
    });
    controller.reset();  // never throws: the controller's end discards its own failures
    Application.OnEndSession = nullptr;
    Application.DestroyHandle();
    return 0;
}
