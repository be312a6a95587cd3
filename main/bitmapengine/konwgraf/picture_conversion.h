// In-place conversions of the pictures in a sprite data file: colour pixels into a screen
// format, raw depth values through a depth table. Each walks its block's structure inside the
// block's size only; a structure that does not fit is fatal, naming the entry.
#pragma once

#include <cstddef>
#include <cstdint>

struct KanwaPixelFormat;

// "spr1" sprites: the pixels of every frame from the block's format (1 = RGB555, else RGB565)
// into `target`. Raw frames convert their key and opaque words with the pixels; run-length
// frames convert literal and repeated pixels and leave the codes. The format word stays.
// Nothing for another magic or when the formats are equal.
void ConvertSpriteToFormat(uint8_t* block, size_t size, const KanwaPixelFormat& target,
                           const char* entryName);
// The pixels of every raw frame of a "spr1" block through a 65,536-entry table (run-length
// frames are left as they are). The key word is remapped too, so a keyed depth patch keeps
// skipping what it skipped.
void RemapSpriteDepth(uint8_t* block, size_t size, const uint16_t* table, const char* entryName);
// "bkg1" backgrounds: the width x height pixels after the tile table from the block's format
// (0 = RGB565, 1 = RGB555) into `target`; nothing for another magic, another format word or
// equal formats. The format word stays.
void ConvertBkgToFormat(uint8_t* block, size_t size, const KanwaPixelFormat& target,
                        const char* entryName);
// Tiled depth pictures: the width x height values after the tile table through the table;
// compressed depth pictures are left alone.
void RemapZbufDepth(uint8_t* block, size_t size, const uint16_t* table, const char* entryName);
