// The GL 1.x types and the enum values the engine sends through the GL function table. Engine
// code never includes the system GL headers, so the values it needs are kept here.
#pragma once

#include <cstdint>

typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef int GLint;
typedef int GLsizei;
typedef unsigned int GLuint;
typedef unsigned char GLubyte;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;
typedef double GLclampd;

constexpr GLenum kGlZero = 0;
constexpr GLenum kGlOne = 1;
constexpr GLenum kGlLess = 0x0201;
constexpr GLenum kGlLequal = 0x0203;
constexpr GLenum kGlAlways = 0x0207;
constexpr GLenum kGlSrcColor = 0x0300;
constexpr GLenum kGlOneMinusSrcColor = 0x0301;
constexpr GLenum kGlSrcAlpha = 0x0302;
constexpr GLenum kGlOneMinusSrcAlpha = 0x0303;
constexpr GLenum kGlDstColor = 0x0306;
constexpr GLenum kGlFrontAndBack = 0x0408;
constexpr GLenum kGlDepthTest = 0x0B71;
constexpr GLenum kGlBlend = 0x0BE2;
constexpr GLenum kGlTexture2D = 0x0DE1;
constexpr GLenum kGlUnsignedByte = 0x1401;
constexpr GLenum kGlRgba = 0x1908;
constexpr GLenum kGlLine = 0x1B01;
constexpr GLenum kGlFill = 0x1B02;
constexpr GLenum kGlFlat = 0x1D00;
constexpr GLenum kGlSmooth = 0x1D01;
constexpr GLenum kGlVersion = 0x1F02;
constexpr GLenum kGlExtensions = 0x1F03;
constexpr GLenum kGlModulate = 0x2100;
constexpr GLenum kGlTextureEnvMode = 0x2200;
constexpr GLenum kGlTextureEnv = 0x2300;
constexpr GLenum kGlNearest = 0x2600;
constexpr GLenum kGlLinear = 0x2601;
constexpr GLenum kGlNearestMipmapNearest = 0x2700;
constexpr GLenum kGlLinearMipmapLinear = 0x2703;
constexpr GLenum kGlProxyTexture2D = 0x8064;
constexpr GLenum kGlColorTableWidth = 0x80D9;
constexpr GLenum kGlBgra = 0x80E1;
constexpr GLenum kGlColorSumExt = 0x8458;
