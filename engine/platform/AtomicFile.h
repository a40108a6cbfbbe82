#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// Small files written so that a crash at any instant leaves either the old or the new
// complete file: temporary file in the same directory, fsync, rename, fsync of the directory.
namespace AtomicFile {

enum class ReadResult { ok, missing, tooLarge, failed };
enum class WriteResult { ok, exists, failed };

ReadResult Read(const std::string& path, std::string& out, size_t limit, std::string& error);

// With replace = false an existing file is left alone and `exists` is returned, so two
// processes creating the same file agree on one content.
WriteResult Write(const std::string& path, std::string_view data, bool replace, std::string& error);

// Removes temporary files a killed writer left beside `path`.
void RemoveLeftovers(const std::string& path);

std::string DirectoryOf(const std::string& path);

}  // namespace AtomicFile
}  // namespace qv
