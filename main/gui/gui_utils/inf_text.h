// The texts of the ".inf" files of the language data file ("items.inf", "ActiveAreas.inf"): a
// key line, then the text line that belongs to it.
#pragma once

constexpr int kInfTextSize = 10000;

// The line after the first line equal to the key (letter case aside; both keep their "\n"),
// without its two leading blanks when it is longer than three characters, begins with two
// blanks and its third is not '#'; empty when the key or a line after it is missing. The answer
// lives in one buffer that the next lookup overwrites: a caller that keeps it copies it. A
// file the language data file lacks is a fatal failed assertion.
const char* LookupInfText(const char* fileName, const char* key);
