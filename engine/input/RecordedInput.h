#pragma once
// One raw input as a recording keeps it: the event and the frame whose poll delivered it
// (the first frame is frame 1).

#include "engine/input/InputEvent.h"

namespace engine {

struct RecordedInput {
    long frame = 0;
    InputEvent event;
};

}  // namespace engine
