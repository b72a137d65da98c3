#pragma once

#include <string>

namespace testing_support {

// Windows only: the system's words for a sharing violation, as the failure of a call reports
// them (up to the first full stop or line end, in the system's language).
std::string sharingViolationText();

}  // namespace testing_support
