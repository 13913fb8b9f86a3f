/*
 * Turns mono float samples into the bytes of a 16-bit PCM WAVE file and back. Encoding writes a
 * 44-byte header and then the samples; decoding walks the chunks, needs the format ahead of the
 * sound and returns at the first data chunk. Both go through byte helpers that put the low byte
 * first, so the host's byte order does not matter.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kv {

namespace {

constexpr std::uint16_t PCM = 1;
constexpr std::uint16_t BITS = 16;
constexpr double FULL_SCALE = 32767.0;
constexpr std::uint32_t MAX_RATE = 384000;

void put_u16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put_u32(std::string& out, std::uint32_t v) {
    put_u16(out, static_cast<std::uint16_t>(v & 0xffff));
    put_u16(out, static_cast<std::uint16_t>(v >> 16));
}

std::uint16_t get_u16(std::string_view b, std::size_t at) {
    // No bounds check here: callers make sure the bytes exist. Without the unsigned casts a byte
    // such as 0xff could widen to -1 and overwrite the high half.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}

std::uint32_t get_u32(std::string_view b, std::size_t at) {
    return get_u16(b, at) | (static_cast<std::uint32_t>(get_u16(b, at + 2)) << 16);
}

}  // namespace

std::string WavFile::encode(const SampleBuffer& buffer) {
    const auto data_bytes = static_cast<std::uint32_t>(buffer.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(buffer.sample_rate);
    std::string out;
    out.reserve(44 + data_bytes);
    out += "RIFF";
    // Counts what follows this field: the 44-byte header less its first 8, plus the samples. 100
    // samples give 236.
    put_u32(out, 36 + data_bytes);
    out += "WAVEfmt ";
    put_u32(out, 16);
    put_u16(out, PCM);
    put_u16(out, 1);  // mono
    put_u32(out, rate);
    put_u32(out, rate * 2);  // bytes per second
    put_u16(out, 2);         // bytes per frame
    put_u16(out, BITS);
    out += "data";
    put_u32(out, data_bytes);
    for (float s : buffer.samples) {
        const double v = std::clamp(static_cast<double>(s), -1.0, 1.0);
        // 0.5 becomes 16383.5, rounded to 16384; -1 becomes -32767, so -32768 is not written.
        put_u16(out,
                static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * FULL_SCALE))));
    }
    return out;
}

std::optional<SampleBuffer> WavFile::decode(std::string_view bytes, std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a WAVE file";
        return std::nullopt;
    }
    std::optional<SampleBuffer> out;
    bool have_format = false;
    // Chunks: a four-letter id, a 32-bit size, the body padded to an even length.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = get_u32(bytes, at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the data, so this subtraction cannot wrap, and
        // later reads inside the chunk stay in bounds.
        if (size > bytes.size() - body) {
            error = "the file is cut short";
            return std::nullopt;
        }
        if (id == "fmt ") {
            // The size test must come first: the fields read after it reach up to byte 16 of the
            // body.
            if (size < 16 || get_u16(bytes, body) != PCM || get_u16(bytes, body + 2) != 1 ||
                get_u16(bytes, body + 14) != BITS || get_u32(bytes, body + 4) == 0 ||
                get_u32(bytes, body + 4) > MAX_RATE) {
                error = "not 16-bit PCM mono sound";
                return std::nullopt;
            }
            out.emplace();
            out->sample_rate = static_cast<int>(get_u32(bytes, body + 4));
            have_format = true;
        } else if (id == "data") {
            if (!have_format) {
                error = "the sound comes before its format";
                return std::nullopt;
            }
            // An odd last byte is dropped.
            out->samples.resize(size / 2);
            for (std::size_t i = 0; i < out->samples.size(); ++i) {
                // The signed cast brings back negative samples: 0xC000 reads as 49152 and becomes
                // -16384.
                const auto v = static_cast<std::int16_t>(get_u16(bytes, body + 2 * i));
                out->samples[i] = static_cast<float>(v / FULL_SCALE);
            }
            return out;
        }
        // Skips the pad byte too: a body of 5 bytes takes up 6.
        at = body + size + (size & 1);
    }
    error = have_format ? "the file holds no sound" : "the file has no format";
    return std::nullopt;
}

}  // namespace kv
