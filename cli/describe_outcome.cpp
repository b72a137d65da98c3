#include "cli/describe_outcome.h"

#include "cli/cli_messages.h"
#include "engine/report.h"
#include "lang/translation.h"

std::string describeOutcome(const JobCheck& check) {
    switch (check.outcome) {
        case JobCheck::Outcome::matches:
            return translated(cliMsg::kStatusMatches);
        case JobCheck::Outcome::alreadyPatched:
            return translated(cliMsg::kStatusAlreadyPatched);
        case JobCheck::Outcome::mainMismatch:
            return formatText(cliMsg::kStatusMainMismatch, check.failingPatch + 1);
        case JobCheck::Outcome::editMismatch:
            return formatText(cliMsg::kStatusEditMismatch, check.failingPatch + 1);
        case JobCheck::Outcome::fails:
            break;
    }
    return check.messages.empty() ? std::string() : check.messages.front();
}
