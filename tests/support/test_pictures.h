// Pictures the screen tests write for a person to look at (the build's test-pictures/ folder),
// and the block-average comparison of two paths' pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The build's test-pictures/ folder, made on first use.
std::filesystem::path TestPicturesFolder();

// Writes test-pictures/NAME.bmp through the game's BMP writer from RGB565 pixels, row by row
// (640x480 unless sized otherwise).
void WriteTestPicture(const std::string& name, const std::vector<uint16_t>& pixels,
                      int32_t width = 640, int32_t height = 480);

// The 8x8 blocks of two 640x480 RGB565 pictures whose averages differ by more than `tolerance`
// (of 255) in some channel: the paths shade and filter a little differently pixel by pixel, and
// agree over a block.
int32_t DifferingBlocks(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b,
                        int32_t tolerance);
