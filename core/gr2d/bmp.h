// BMP pictures: uncompressed 4-, 8- and 24-bit pictures read onto a canvas; canvases written
// as 24-bit pictures, or 8-bit when the canvas has a palette.
#pragma once

class BStream;
struct Kanwa;

// Decodes at the canvas origin into the canvas's format. Returns 1, or 0 for a refused
// picture (unsupported or malformed) with the stream put back where it was. A picture cut
// short is the stream's read past its end: fatal while the stream reports, else refused.
// Bottom-up and top-down pictures and information headers of 40 bytes or more are read; the
// pixels are taken from the file's pixel offset when it lies past the palette.
int LoadBmpIntoKanwa(BStream& stream, Kanwa& canvas);
// Writes the whole canvas, ignoring origin and clip; returns 1.
int SaveKanwaAsBmp(BStream& stream, const Kanwa& canvas);
