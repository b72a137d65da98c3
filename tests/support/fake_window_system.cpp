#include "support/fake_window_system.h"

namespace fakeWindowSystem {

State& state() {
    static State current;
    return current;
}

void reset() {
    // Assigns into the same object: references from state() stay valid, but those to entries in
    // its maps and lists do not. The defaults return too, such as the answer 7 and base units of 6
    // by 13.
    state() = State();
}

std::vector<std::string> messageTexts() {
    std::vector<std::string> texts;
    for (const MessageBoxCall& call : state().messageBoxes)
        texts.push_back(call.text);
    return texts;
}

}  // namespace fakeWindowSystem

bool operator==(const PixelRect& a, const PixelRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Lets gtest print a rectangle readably in a failure, as "(1, 2) 30 x 40".
std::ostream& operator<<(std::ostream& out, const PixelRect& place) {
    return out << "(" << place.x << ", " << place.y << ") " << place.width << " x " << place.height;
}

namespace windowSystem {

using fakeWindowSystem::state;

int messageBox(WindowHandle owner, const char* text, const char* caption, unsigned type) {
    state().messageBoxes.push_back({owner, text, caption, type});
    const unsigned kButtons = 0xF, kYesNo = 0x4;
    // The low four bits select the buttons, so icon flags must be masked off: 0x24 gives 0x4 and
    // returns the test's answer, while 0x10 gives 0 and returns 1.
    return (type & kButtons) == kYesNo ? state().questionAnswer : 1;  // else IDOK
}

std::string getDlgItemText(WindowHandle dialog, int id, int bufferSize) {
    // Without this, a size of 0 would turn into a huge length below and return the whole text.
    if (bufferSize <= 0) return std::string();
    // The size counts the terminating null, as a real buffer's does: size 4 cuts "abcdef" to
    // "abc". A control that has no text yet gets an empty entry.
    return state().texts[{dialog, id}].substr(0, static_cast<std::size_t>(bufferSize - 1));
}

void setDlgItemText(WindowHandle dialog, int id, const char* text) {
    state().texts[{dialog, id}] = text;
}

void setControlText(WindowHandle dialog, int id, const char* utf8) {
    state().texts[{dialog, id}] = utf8;
}

void setWindowText(WindowHandle window, const char* utf8) {
    state().windowTexts[window] = utf8;
}

void widenToFitText(WindowHandle dialog, int id) {
    state().widened.push_back({dialog, id});
}

void setDlgItemInt(WindowHandle dialog, int id, std::int32_t value) {
    // Kept as text, so getDlgItemText reads 42 back as "42".
    state().texts[{dialog, id}] = std::to_string(value);
}

void checkRadioButton(WindowHandle dialog, int firstId, int lastId, int checkId) {
    // Both ends are included. A checkId outside the range clears the whole group.
    for (int id = firstId; id <= lastId; ++id)
        state().checked[{dialog, id}] = id == checkId;
}

void enableWindow(WindowHandle window, bool enable) {
    state().enabled[window] = enable;
}

DialogBaseUnits dialogBaseUnits(WindowHandle) {
    return state().baseUnits;
}

DialogBaseUnits dialogBaseUnitsAt96Dpi(WindowHandle) {
    return state().baseUnitsAt96Dpi;
}

void placeWindow(WindowHandle window, const PixelRect& place) {
    state().placements.push_back({window, place});
}

std::int32_t trackbarPosition(WindowHandle trackbar) {
    return state().trackbarPositions[trackbar];
}

void setTrackbarPosition(WindowHandle trackbar, std::int32_t position) {
    state().trackbarPositions[trackbar] = position;
}

void postQuitMessage(int exitCode) {
    state().quitExitCodes.push_back(exitCode);
}

void showAboutBox(WindowHandle owner) {
    state().aboutBoxOwners.push_back(owner);
}

std::vector<std::string> programArguments() {
    return state().arguments;
}

}  // namespace windowSystem

namespace windowSystem {

std::string workingFolder() {
    return fakeWindowSystem::state().workingFolder;
}

bool startAsAdministrator(const std::string& parameters, const std::string& folder) {
    // Recorded before the result is given, so a refused start shows up as well.
    fakeWindowSystem::state().administratorStarts.push_back({parameters, folder});
    return fakeWindowSystem::state().administratorStartSucceeds;
}

}  // namespace windowSystem
