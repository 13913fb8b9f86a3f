// The sound output of builds without SDL (flight tools for other processors): it never
// opens, so every player stays silent, as on a machine without a sound card.
#include "engine/audio/AudioDevice.h"

#include "engine/audio/SampleBuffer.h"

namespace kv {

AudioDevice& AudioDevice::get() {
    static AudioDevice device;
    return device;
}

AudioDevice::~AudioDevice() = default;

void AudioDevice::open_ahead() {}

bool AudioDevice::open() {
    tried_ = true;
    return false;
}

void AudioDevice::close() {}

int AudioDevice::acquire_channel() {
    return -1;
}

void AudioDevice::release_channel(int) {}

bool AudioDevice::play(int, const std::string&, bool) {
    return false;
}

void AudioDevice::halt(int) {}

bool AudioDevice::is_channel_playing(int) const {
    return false;
}

void AudioDevice::set_channel_volume(int, int) {}

}  // namespace kv
