/*
 * Calls showMessage with printf-style arguments and inspects the one message box that the fake
 * window system records.
 */
#include "ui/show_message.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fake_window_system.h"

namespace {

TEST(ShowMessageTest, ShowsTheWholeFormattedTextInABoxOwnedByTheMainDialog) {
    fakeWindowSystem::reset();
    int dialog = 0;
    g_hDialog = &dialog;
    // Far longer than a usual fixed buffer, so a shortened text would show.
    const std::string longName(5000, 'n');

    const int result = showMessage("Could not find file: %s (%i)", longName.c_str(), -3);

    ASSERT_EQ(fakeWindowSystem::state().messageBoxes.size(), 1u);
    const fakeWindowSystem::MessageBoxCall& box = fakeWindowSystem::state().messageBoxes[0];
    EXPECT_EQ(box.text, "Could not find file: " + longName + " (-3)");
    EXPECT_EQ(box.owner, &dialog);
    EXPECT_EQ(box.caption, "Kesmora Patcher");
    EXPECT_EQ(box.type, 0x40u);  // OK button, information icon
    EXPECT_EQ(result, 1);        // the button the box returned
    // The handle pointed at a local variable, so it must not outlast this test.
    g_hDialog = nullptr;
}

}  // namespace
