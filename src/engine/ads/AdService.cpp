/*
 * Turns a video's result into a fixed name; a value outside the enum gives "Failed".
 */
#include "engine/ads/AdService.hpp"

namespace platform {

const char* adResultName(AdResult result)
{
    switch (result) {
    case AdResult::Failed:
        return "Failed";
    case AdResult::Skipped:
        return "Skipped";
    case AdResult::Finished:
        return "Finished";
    }
    return "Failed";
}

} // namespace platform
