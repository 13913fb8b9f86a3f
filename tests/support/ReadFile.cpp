/*
 * Copies a file's whole stream buffer into a string, in binary mode so no byte is translated.
 */
#include "support/ReadFile.h"

#include <fstream>
#include <sstream>

namespace kv::test {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace kv::test
