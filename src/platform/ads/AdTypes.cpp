/*
 * Maps advert errors and outcomes to fixed names, and reads outcomes back by comparing with those
 * same names, so both directions stay in step.
 */
#include "platform/ads/AdTypes.h"

namespace rm {

const char* adErrorName(AdError e) {
    switch (e) {
    case AdError::None: return "NONE";
    case AdError::NoFill: return "NO_FILL";
    case AdError::Network: return "NETWORK_ERROR";
    case AdError::Internal: return "INTERNAL_ERROR";
    case AdError::NotReady: return "NOT_READY";
    case AdError::InvalidRequest: return "INVALID_ARGUMENT";
    }
    // Reached by a value outside the enumerators, such as one cast from an integer.
    return "UNKNOWN";
}

const char* adOutcomeName(AdOutcome o) {
    switch (o) {
    case AdOutcome::Watch: return "watch";
    case AdOutcome::Complete: return "complete";
    case AdOutcome::Skip: return "skip";
    case AdOutcome::Fail: return "fail";
    }
    return "watch";
}

bool parseAdOutcome(const std::string& text, AdOutcome& out) {
    // A new outcome must be added to this list as well as to adOutcomeName(), or its name will not
    // parse. Matching is case-sensitive, and out is left untouched on failure.
    for (AdOutcome o : {AdOutcome::Watch, AdOutcome::Complete, AdOutcome::Skip, AdOutcome::Fail})
        if (text == adOutcomeName(o)) {
            out = o;
            return true;
        }
    return false;
}

} // namespace rm
