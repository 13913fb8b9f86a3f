// Reads arbitrary bytes as a shared picture, as a picture dropped on the game or given to
// `--level` is read, and builds the level it carries: the PNG chunk reader, the text and
// the level reader must never crash or hang, whoever made the picture.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzLevel.h"
#include "game/Documents/SharedLevel.h"

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::set_up_once();
    std::string_view png(reinterpret_cast<const char*>(data), size);
    fuzz::build_or_check_refusal(SharedLevel::extract(png));
    return 0;
}
