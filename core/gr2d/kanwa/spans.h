// Span helpers: the inner loops of all software 2D drawing, one per operation and pixel size.
// They take raw pointers and counts, clip nothing and allocate nothing; callers clip once per
// rectangle. Counts of 0 or less draw nothing.
#pragma once

#include <cstdint>

void FillSpan8(uint8_t* to, int32_t count, uint32_t value);
void FillSpan16(uint16_t* to, int32_t count, uint32_t value);
void CopySpan16(uint16_t* to, const uint16_t* from, int32_t count);
// Copies every source pixel that is not the key.
void CopySpanKeyed16(uint16_t* to, const uint16_t* from, int32_t count, uint32_t key);
// The same over a rectangle of `rows` rows of `count` pixels, one call per rectangle: rows lie
// `toStride` and `fromStride` pixels apart (negative for rows written upwards) and must not
// overlap between source and destination.
void CopyRect16(uint16_t* to, int64_t toStride, const uint16_t* from, int64_t fromStride,
                int32_t count, int32_t rows);
void CopyRectKeyed16(uint16_t* to, int64_t toStride, const uint16_t* from, int64_t fromStride,
                     int32_t count, int32_t rows, uint32_t key);
// Writes colour wherever the mask byte is not the key.
void MaskSpan16(uint16_t* to, const uint8_t* mask, int32_t count, int32_t key, uint32_t colour);
void MaskSpan32(uint32_t* to, const uint8_t* mask, int32_t count, int32_t key, uint32_t colour);
// Replaces each pixel by its entry in a 65,536-entry table (a ColourTable's entries or a
// depth table).
void RemapSpan16(uint16_t* pixels, int32_t count, const uint16_t* table);

// Decodes one run-length row (the codes after its length word: 0 ends the row, 0xC000+n a
// literal of n pixels, 0x8000+n one pixel repeated n times, 1-0x7FFF a skip) and draws only
// row columns firstColumn to firstColumn + columnCount - 1; `to` points at the first of them.
// Reads at most codeCount words. Returns the number of code words consumed.
int32_t RunLengthSpan16(uint16_t* to, const uint16_t* codes, int32_t codeCount, int32_t firstColumn,
                        int32_t columnCount);
