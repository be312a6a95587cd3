// Byte-order converters of data-file entries, chosen by extension. Each walks the entry's
// structure inside its size only; a structure that does not fit is fatal, naming the entry.
// Data files are little-endian: the walks swap only on a big-endian host, or when a test
// forces it; on this host they check the structure and leave the bytes as they are.
#pragma once

#include <cstddef>
#include <cstdint>

void ConvertAnimationData(uint8_t* block, uint32_t size, const char* entryName);  // ".bfr"
void SwapBkgByteOrder(uint8_t* block, uint32_t size, const char* entryName);      // ".bkg"
void ConvertSpriteData(uint8_t* block, uint32_t size, const char* entryName);     // ".spr", ".spz"
void ConvertDepthData(uint8_t* block, uint32_t size, const char* entryName);      // ".zbf"

// Whether a ".zbf" block is the tiled depth picture ("zbuf", or the older mark "zkg1");
// anything else is the compressed form. The background engine asks the same question.
bool IsTiledDepthPicture(const uint8_t* block, size_t size);

// Swaps as a big-endian host does (tests of the walks).
extern bool ForceDataByteSwap;
