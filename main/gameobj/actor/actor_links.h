// The binary link block of an actor's save record: its eight links, all of them whatever
// linkCnt is, 76 big-endian bytes each. The references (link point, model, player, texture)
// mean nothing in a file: they are written as 0 and ignored when read; the "link" lines of the
// text record bring them back.
#pragma once

#include <cstdint>

#include "main/gameobj/actor/actor.h"

constexpr int32_t kLinkRecordSize = 76;
constexpr int32_t kLinkBlockSize = kActorLinkCount * kLinkRecordSize;  // 608
static_assert(kLinkBlockSize == 608, "the save game's link block is 608 bytes");

// The block of the eight links.
void EncodeLinkBlock(const ActorLink (&links)[kActorLinkCount], uint8_t (&out)[kLinkBlockSize]);
// Mode, start tick, offset, orientation and scale of each link from the block; the references
// are left as they are.
void DecodeLinkBlock(const uint8_t (&in)[kLinkBlockSize], ActorLink (&links)[kActorLinkCount]);

// Gives back what the link holds (its player, the uses of its model and texture) and empties it.
void ReleaseLink(ActorLink& link);
