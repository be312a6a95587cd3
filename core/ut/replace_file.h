// Replacing a file whole: the new text goes to a fresh file beside it, renamed over the old one
// only once it is complete, so a crash or a full disk never leaves a cut file behind.
#pragma once

#include <cstdio>
#include <string>

// A new, exclusively created file in the target's folder; null when none can be made.
FILE* OpenReplacement(const char* path, std::string* tempName);
// Forces the replacement's bytes to the disk, closes it and renames it over `path`, then syncs
// the folder; on any error before the rename deletes it and returns false.
bool CommitReplacement(FILE* file, const std::string& tempName, const char* path);
// Closes and deletes a replacement that is not wanted.
void DiscardReplacement(FILE* file, const std::string& tempName);

bool PathExists(const char* path);
// False when the file's owner write permission is off: a file the player made read-only is
// kept, even for a user whom the system would let write it.
bool PathWritable(const char* path);
