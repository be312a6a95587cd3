// The start-up loaders of language strings and sprite data, and the loading-screen hooks.
#pragma once

class Sprite;

// Opens the language's text data file, loads its string table and copies the kernel's texts;
// fatal (with the kernel's sprite-data text) when the language data file cannot be opened.
void LoadLanguageStrings();
// Opens the common data file, prepares the loading animation, converts the common sprite data,
// loads the software texture table, the interface's resources and the language strings again.
// Fatal when the common data file or the common sprite data cannot be prepared.
void LoadCommonData();
// Converts the location's and the common sprite data again after a display-mode change, loads
// the background again and lets every game object fetch its graphics again.
void ReloadLocationGraphics();
// Around a level change's loading: StartLoadingScreen and StopLoadingScreen (loading_screen.h).
// The loading animation ("pila.spr" of the common data file, converted), empty without one.
const Sprite& LoadingAnimation();
// Releases what the loaders hold (the loading animation, the background, the sprite data
// files); part of the ordered exit.
void FreeStartupData();
