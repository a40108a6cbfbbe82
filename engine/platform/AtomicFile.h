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

// Removes temporary files a killed writer left beside `path` (or beside its link target).
void RemoveLeftovers(const std::string& path);

// The file a chain of symbolic links at `path` ends in (`path` itself when it is no link).
// Writes go there, so a link the player made keeps pointing at the saved data.
std::string FollowLinks(const std::string& path);
// True when `path` is a symbolic link whose chain ends at nothing.
bool IsDanglingLink(const std::string& path);

// A free name to keep a damaged file aside: path.corrupt-<local time>[-n].
std::string CorruptName(const std::string& path);

std::string DirectoryOf(const std::string& path);

}  // namespace AtomicFile
}  // namespace qv
