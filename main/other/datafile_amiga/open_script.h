// Streams over script and text resources, with the packed data file chosen by the name's form.
#pragma once

class DStream;

// Opens a script or text resource by name; the stream's kodw is 0 when it opened.
void OpenScript(DStream& stream, const char* resourceName);
// Opens an entry of the common data file (a loose file in development mode).
void OpenDataStream(DStream& stream, const char* entryName);
