// dialog-job RESOLUTION VERSION SLOW VALUE [SECTION]: the dialog's Patch command in the working
// folder, over the fake window system, with these selections and, for a custom section, this
// text in the dialog's edit. Prints the texts of the message boxes, each followed by a NUL, so
// that the page's browser tests can hold the page's messages against the dialog's.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/fake_window_system.h"
#include "ui/control_ids.h"
#include "ui/dialog_selections.h"
#include "ui/do_patch.h"
#include "ui/window_system.h"

int main(int argc, char** argv) {
    if (argc < 5 || argc > 6) {
        std::fprintf(stderr, "usage: dialog-job RESOLUTION VERSION SLOW VALUE [SECTION]\n");
        return 2;
    }
    fakeWindowSystem::reset();
    g_resolution = std::atoi(argv[1]);
    g_version = std::atoi(argv[2]);
    g_slowWorldMap = std::atoi(argv[3]) != 0 ? 1 : 0;
    g_worldMapValue = std::atoi(argv[4]);
    if (argc == 6) windowSystem::setDlgItemText(g_hDialog, IDC_CUSTOM_SECTION, argv[5]);
    doPatch("patchData.ini");
    for (const std::string& text : fakeWindowSystem::messageTexts()) {
        std::fwrite(text.c_str(), 1, text.size() + 1, stdout);
    }
    return 0;
}
