// Screen transitions: four 640x480 pictures in the screen's 16-bit format, filled by capturing
// the frame (optionally with a grey or red-tinted copy) or with one colour, and mixed into the
// frame buffer, one weighted mix per drawn frame of a fade.
//
// On the GL renderer a capture reads the picture GL has drawn (GrabScreen), so a fade shows the
// scene and not only the 2D layers, and each mix is also drawn over the GL frame. Every
// operation but the allocation does nothing while no buffers are allocated.
#pragma once

#include <cstdint>

constexpr int32_t kScreenFxPictureCount = 4;
constexpr int32_t kScreenFxWidth = 640;
constexpr int32_t kScreenFxHeight = 480;
constexpr int32_t kScreenFxPixels = kScreenFxWidth * kScreenFxHeight;

// Frees a previous block, then allocates the four pictures (fatal when memory is exhausted).
void AllocScreenFxBuffers();
// Frees the pictures when there are any; program exit frees them too.
void FreeScreenFxBuffers();
// Picture n (0 to 3), or null when none are allocated or n is out of range.
uint16_t* ScreenFxPicture(int32_t n);

// The frame into picture 0.
void CaptureScreen();
// kind 0: the frame into picture 0 and its grey version into 1; kind 1: into 3 and the grey
// version into 2; kind 2: the frame into 2 only; any other kind does nothing.
void CaptureScreenGrey(int32_t kind);
// The same with the red tint in place of grey.
void CaptureScreenTinted(int32_t kind);
// Every pixel of picture n (0 to 3) set to the 16-bit colour (-1 is white).
void FillScreenFxBuffer(int32_t picture, int32_t colour);
// The frame becomes the mix of picture k and k + 1 (k = 1 for kind 1, 2 for kind 2, else 0)
// with picture k's weight `factor` out of 256 (cut to 0 .. 256).
void BlendScreenFxToScreen(int32_t kind, int32_t factor);

// The spans, on the screen's channel layout. Grey: every channel set to
// v = (b x 28 + r x 151 + g x 76) >> 8 of the 8-bit levels; tint: only red set to v.
void GreySpan16(uint16_t* to, const uint16_t* from, int32_t count);
void TintSpan16(uint16_t* to, const uint16_t* from, int32_t count);
// Per channel ((256 - f) x second + f x first) >> 8, two pixels at a time (an odd last pixel
// is left as it was).
void BlendSpan16(uint16_t* to, const uint16_t* first, const uint16_t* second, int32_t count,
                 int32_t factor);
