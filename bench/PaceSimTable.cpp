// The pace's simulation (tests/support/PaceSim.h) as the benchmark's table: one row a case, for
// Windows' window timers and Wine's, mice of 125, 1,000 and 8,000 reports a second, monitors of 60, 144
// and 240 Hz, the composition's phase known or not; the pace as it is (pace-sim) beside the pace as it
// was (pace-sim-before: the frame's end on a window timer, moves told meanwhile left to it). Then how
// long a move from rest waits, by the source that tells of it.
//
//   TABLE pace-sim <windows|wine> mouse <Hz> monitor <Hz> phase <known|unknown> stale-p99-frames <x>
//         refreshes-per-frame-max <y> last-point-frames <z> frames-without-new-position <share>
//   TABLE pace-sim-from-rest <windows|wine> source <raw-input|cursor-event|untold> monitor <Hz>
//         phase <known|unknown> frames <x>

#include <cstdio>

#include "tests/support/PaceSim.h"

using namespace tq::sim;

int main() {
    for (const TPaceDesign Design : {TPaceDesign::AsItWas, TPaceDesign::AsItIs}) {
        const char* Label = Design == TPaceDesign::AsItIs ? "pace-sim" : "pace-sim-before";
        for (const TTimerRules Timers : {TTimerRules::Windows, TTimerRules::Wine})
            for (const int Mouse : {125, 1000, 8000})
                for (const int Monitor : {60, 144, 240})
                    for (const bool Phase : {true, false}) {
                        const TSimSetup Setup{Timers, Design, Mouse, Monitor, Phase};
                        std::printf("%s\n", TableRow(Label, Setup, SimulateMotion(Setup)).c_str());
                    }
    }
    const struct {
        TMoveSource Source;
        const char* Name;
    } Sources[] = {{TMoveSource::RawInput, "raw-input"},
                   {TMoveSource::CursorEvent, "cursor-event"},
                   {TMoveSource::Untold, "untold"}};
    for (const TTimerRules Timers : {TTimerRules::Windows, TTimerRules::Wine})
        for (const auto& S : Sources)
            for (const int Monitor : {60, 144, 240})
                for (const bool Phase : {true, false}) {
                    const TSimSetup Setup{Timers, TPaceDesign::AsItIs, 1000, Monitor, Phase};
                    std::printf("TABLE pace-sim-from-rest %s source %s monitor %d phase %s frames %.2f\n",
                                Timers == TTimerRules::Windows ? "windows" : "wine", S.Name, Monitor,
                                Phase ? "known" : "unknown", SimulateMovesFromRest(Setup, S.Source));
                }
    return 0;
}
