// The speaker.
#pragma once

namespace tarv::platform {

// Sounds a tone of hertz for ms milliseconds and returns after it.
void Tone(int hertz, int ms);

}  // namespace tarv::platform
