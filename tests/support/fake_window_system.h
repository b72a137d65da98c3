#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ui/window_system.h"

// A window system for native tests: it keeps the state that real controls would keep (texts,
// check marks, enabled flags, slider positions) and records the calls that have no state.
namespace fakeWindowSystem {

struct MessageBoxCall {
    WindowHandle owner;
    std::string text;
    std::string caption;
    unsigned type;
};

using Control = std::pair<WindowHandle, int>;  // dialog, control identifier

struct Placement {
    WindowHandle window;
    PixelRect place;
};

struct State {
    std::vector<MessageBoxCall> messageBoxes;
    std::map<Control, std::string> texts;
    std::map<Control, bool> checked;
    std::map<WindowHandle, std::string> windowTexts;  // captions set
    std::vector<Control> widened;                     // one per widenToFitText call
    std::map<WindowHandle, bool> enabled;
    std::map<WindowHandle, std::int32_t> trackbarPositions;
    // The main dialog's base units, now and as its font would give them at 96 DPI: those of
    // Tahoma 8 points at 96 DPI unless a test says otherwise.
    DialogBaseUnits baseUnits{6, 13};
    DialogBaseUnits baseUnitsAt96Dpi{6, 13};
    std::vector<Placement> placements;         // one per window moved, in order
    std::vector<int> quitExitCodes;            // one per posted quit message
    std::vector<WindowHandle> aboutBoxOwners;  // one per About box shown
    std::vector<std::string> arguments;        // the program's argument vector
    std::string workingFolder;
    // What the player answers to a Yes/No box: IDYES (6) or IDNO (7).
    int questionAnswer = 7;
    // The starts of this program as administrator: parameters, then working folder.
    std::vector<std::pair<std::string, std::string>> administratorStarts;
    bool administratorStartSucceeds = true;
};

State& state();
void reset();

// The texts of the message boxes shown so far, in order.
std::vector<std::string> messageTexts();

}  // namespace fakeWindowSystem

bool operator==(const PixelRect& a, const PixelRect& b);
std::ostream& operator<<(std::ostream& out, const PixelRect& place);
