// Sprites, shared by name through the sprite list.
#pragma once

// Fetches every listed sprite's pixels again after the sprite data was reconverted.
void ReloadAllSprites();
