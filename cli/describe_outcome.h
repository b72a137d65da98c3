#pragma once

#include <string>

#include "job/target/job_check.h"

// The check's outcome in a few words, for listings: "matches", "patch 2 of the main patch does
// not match", or the job's first message.
std::string describeOutcome(const JobCheck& check);
