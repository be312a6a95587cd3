// Sprites shared by name: the sprite list finds a sprite's block in the common sprite data file
// first, then in the current location's (both opened on their conversion caches), and every
// user of a name shares one Sprite.
#pragma once

#include "main/bitmapengine/resource_list.h"
#include "main/bitmapengine/sprite.h"

class SpriteManager : public ObjectManager<Sprite> {
 public:
  constexpr SpriteManager() = default;
  // Attaches the first block of that name; "Unable to load sprite: %s" when neither data file
  // holds it.
  void Load(Sprite& sprite, const char* name) override;
};

// A list of sprites loaded from files by name (Sprite::LoadFile), for sprites outside the data
// files.
class SpriteFileList : public ObjectManager<Sprite> {
 public:
  void Load(Sprite& sprite, const char* name) override { sprite.LoadFile(name); }
};

// The one sprite list of the program. It is never destroyed: the exit routine empties it
// (FreeResourceLists) while the display is still open.
SpriteManager& SpriteList();

// Fetches every listed sprite's block again after the sprite data was reconverted, so that no
// sprite points into a data file's old blocks.
void ReloadAllSprites();
