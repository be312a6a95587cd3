// The resources every screen shares, loaded once by the game's initialisation after the common
// data file is open (LoadGuiResources) and freed once at shutdown (FreeGuiResources, also after
// an error ended the main loop): the text table, the pointer, border and scroll-bar sprites,
// the fonts and the game box. Missing files are fatal through their loaders, each naming the
// file.
#pragma once

class Sprite;

struct GuiResourceSet {
  Sprite* mouse = nullptr;        // "mouse.spr": the pointer frames of every screen
  Sprite* border = nullptr;       // "border.spr": the selection corners
  Sprite* border1 = nullptr;      // "border1.spr": held, drawn by no screen
  Sprite* fighterInfo = nullptr;  // "FighterInfo.spr": the fighter tooltip
  Sprite* scrollBar = nullptr;    // "GScrollBar.spr": the scroll bars' thumb
};
const GuiResourceSet& GuiResources();

void LoadGuiResources();
void FreeGuiResources();
