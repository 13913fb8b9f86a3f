/*
 * Carries a level record through a PNG as JSON text under one keyword: embedding dumps the record
 * into the picture, and extracting finds that text again and hands it to the document reader.
 */
#include "game/Documents/SharedLevel.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/FileSystem.h"
#include "engine/io/PngText.h"

namespace kv {

std::optional<std::string> SharedLevel::embed(std::string_view png, const Json& record,
                                              std::string& error) {
    return PngText::insert(png, KEYWORD, record.dump(), error);
}

bool SharedLevel::embed_in_file(const std::string& path, const Json& record, std::string& error) {
    FileSystem& fs = FileSystem::local();
    std::optional<std::string> png = fs.read_file(path, PngText::MAX_PNG_BYTES);
    if (!png) {
        error = "cannot read the picture " + path;
        return false;
    }
    std::optional<std::string> shared = embed(*png, record, error);
    if (!shared) {
        return false;
    }
    // Written only once the whole new picture is in memory, so an earlier failure leaves the file
    // untouched.
    if (!AtomicFile::replace(fs, path, *shared)) {
        error = "cannot write the picture " + path;
        return false;
    }
    return true;
}

LevelDocumentResult SharedLevel::extract(std::string_view png) {
    PngText::Found found = PngText::find(png, KEYWORD, LevelDocumentReader::MAX_FILE_BYTES);
    // An empty error means no text was found under the keyword, rather than a chunk that was
    // refused.
    if (!found.text) {
        LevelDocumentResult result;
        result.error = found.error.empty() ? "the picture holds no level" : found.error;
        return result;
    }
    return LevelDocumentReader::parse(*found.text);
}

}  // namespace kv
