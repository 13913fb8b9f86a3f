// Reads arbitrary bytes as a level document and builds whatever reads: the reader
// and the builder must never crash or hang, whatever a file or a save holds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzLevel.h"

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::set_up_once();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::build_or_check_refusal(LevelDocumentReader::parse(text));
    return 0;
}
