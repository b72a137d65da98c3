#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/window_system.h"

// A window system for native tests: it records what it is asked and serves control texts.
namespace fakeWindowSystem {

struct MessageBoxCall {
    WindowHandle owner;
    std::string text;
    std::string caption;
    unsigned type;
};

std::vector<MessageBoxCall>& messageBoxes();
// The texts of dialog controls, by control identifier.
std::map<int, std::string>& controlTexts();
// The texts of the message boxes shown so far, in order.
std::vector<std::string> messageTexts();
void reset();

}  // namespace fakeWindowSystem
