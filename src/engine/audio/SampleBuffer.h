#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace kv {

/// Mono sound samples in -1..1 at `sample_rate` samples per second.
struct SampleBuffer {
    int sample_rate = 44100;
    std::vector<float> samples;

    /// Length in seconds.
    double duration() const {
        return sample_rate > 0 ? static_cast<double>(samples.size()) / sample_rate : 0.0;
    }
    /// Largest absolute sample.
    float peak() const {
        float p = 0.0f;
        for (float s : samples) {
            p = std::max(p, std::fabs(s));
        }
        return p;
    }
    /// Root mean square over the whole buffer.
    float rms() const {
        if (samples.empty()) {
            return 0.0f;
        }
        double sum = 0.0;
        for (float s : samples) {
            sum += static_cast<double>(s) * s;
        }
        return static_cast<float>(std::sqrt(sum / samples.size()));
    }
    bool empty() const { return samples.empty(); }
};

}  // namespace kv
