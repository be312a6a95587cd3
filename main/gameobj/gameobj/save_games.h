// Save games: a text file (description, level, the object sections of the stored locations and
// the world, the id counter, the shadows, the protections' offset, the area walk marks) and a
// binary companion "<path>.dat" with the raw blocks the text points to and the protection table.
//
// Saving writes both files under temporary names beside the slot, flushes them, writes a commit
// marker and then renames the companion and the text into place; a slot found with its marker
// is rolled forward before any use, so a crash leaves the old pair or the new one. Loading reads
// both files into memory and checks the whole save before the game changes; a damaged save is a
// failed load ("Save file currupt" and what failed, through ReportMessage) that leaves the game
// as it was.
#pragma once

#include <cstdint>
#include <string>

// 0: the text is plain; otherwise it is scrambled (kstream.h).
extern int32_t save_encryption;

// Writes the game with the description (its first line; a line break would end it). False,
// logged, with the slot as it was, when the files cannot be written.
bool SaveGame(const char* path, const char* description);
// Replaces the game by the saved one; false when the files do not open or the save is damaged
// (then nothing changed), or when the rebuild after the check failed (the world partly
// replaced: `LastLoadReplacedWorld` tells the two failures apart).
bool LoadGame(const char* path);
// Whether the last LoadGame got past its check and took the world apart, whatever its answer.
bool LastLoadReplacedWorld();
// 1 with the first line (without its line end, at most size - 2 characters of a longer one) in
// the buffer; 0 when the text does not open.
int32_t ReadSaveDescription(const char* path, char* buffer, int32_t size);

// The save's check alone: empty when the text and companion make a sound save, otherwise what
// failed. The text is the plain (unscrambled) text.
std::string CheckSaveGame(const std::string& text, const std::string& companion);
// A test's seam into SaveGame, called after the texts are written (1), after the commit marker
// (2) and between the renames (3); null in the game.
extern void (*SaveGameStepHook)(int32_t step);

// Finishes an interrupted save of the slot (renames what its commit marker covers) or drops
// the temporaries of one that never reached its marker.
void RecoverSaveSlot(const char* path);
