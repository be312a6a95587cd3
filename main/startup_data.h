// The start-up loaders of language strings and sprite data.
#pragma once

// Opens the language's text data file, loads its string table and copies the kernel's texts.
void LoadLanguageStrings();
// Opens the common data file and converts the common sprite data; fatal when either fails.
void LoadCommonData();
// Converts the location's and the common sprite data again after a display-mode change.
void ReloadLocationGraphics();
