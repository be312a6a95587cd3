// exec stand-in: libraries with their interfaces, message ports, I/O requests and devices.
// Libraries known here: intuition, graphics, Picasso96API, keymap, minigl and Warp3D.
#pragma once

#include <cstdint>

struct Library;
struct Interface;
struct MsgPort;
struct IORequest;

// Null when the library is unknown, older than asked for or made to fail.
Library* OpenLibrary(const char* name, uint32_t version);
void CloseLibrary(Library* library);
// The library's interface of that name ("main"); null on failure.
Interface* GetInterface(Library* library, const char* name, uint32_t version);
void DropInterface(Interface* interface);

// AllocSysObjectTags(ASOT_PORT) and (ASOT_IOREQUEST, size, reply port).
MsgPort* AllocMessagePort();
void FreeMessagePort(MsgPort* port);
IORequest* AllocIORequest(MsgPort* replyPort, uint32_t size);
void FreeIORequest(IORequest* request);

constexpr uint32_t UNIT_MICROHZ = 0;
constexpr uint32_t UNIT_VBLANK = 1;
// 0 on success, as the original device call.
int32_t OpenDevice(const char* name, uint32_t unit, IORequest* request, uint32_t flags);
void CloseDevice(IORequest* request);
// The device's "main" interface (timer.device); null on failure.
Interface* GetDeviceInterface(IORequest* request);
// TR_ADDREQUEST on an open timer request, sent and waited for.
void TimerDelay(IORequest* request, uint32_t seconds, uint32_t micros);

// How many libraries are open now (tests check that every path closes what it opened).
int OpenLibraryCount();

// Last call of the process: shuts the platform's libraries down (after the display closed).
void ShutdownPlatform();
// Last call of a thread of our own (the sound task) that used the platform: frees what SDL
// keeps for the thread (its error text), which it would otherwise keep after the thread ends.
void EndPlatformThread();
