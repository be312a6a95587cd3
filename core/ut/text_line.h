// Reading text files line by line, whatever the length of a line.
#pragma once

#include <cstdio>
#include <string>

// The next line without its LF (a CR before it stays); false at the end of the file.
bool ReadTextLine(FILE* in, std::string* line);
