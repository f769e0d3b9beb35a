/*
 * Turns the enum into fixed text; any value but Reachable gives "NotReachable".
 */
#include "engine/platform/NetworkReachability.h"

namespace engine {

std::string_view ReachabilityName(Reachability reachability) {
    return reachability == Reachability::Reachable ? "Reachable" : "NotReachable";
}

}  // namespace engine
