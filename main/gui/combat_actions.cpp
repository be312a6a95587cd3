// The combat action screens: push, facing, give and use.
#include <cmath>
#include <cstring>

#include "core/input.h"
#include "core/rdzen/state_reset.h"
#include "main/bitmapengine/model_placement.h"
#include "main/bitmapengine/sprite.h"
#include "main/bitmapengine/texture_manager.h"
#include "main/gameobj/actor/combat_controller.h"
#include "main/gameobj/actor/fighter.h"
#include "main/gameobj/gameobj/item.h"
#include "main/gameobj/gameobj/world_list.h"
#include "main/gui/combat_action_screens.h"
#include "main/gui/combat_screens.h"
#include "main/gui/combat_shared.h"
#include "main/gui/credits/credits_screens.h"
#include "main/gui/font/gui_fonts.h"
#include "main/gui/game_box.h"
#include "main/gui/give_man.h"
#include "main/gui/gui_resources.h"
#include "main/gui/gui_services.h"
#include "main/gui/gui_system.h"
#include "main/gui/gui_tunables.h"
#include "main/gui/gui_utils/hero_items.h"
#include "main/gui/gui_utils/hero_list.h"
#include "main/gui/gui_utils/hover.h"
#include "main/gui/gui_utils/tile_marks.h"
#include "main/gui/strarray/str_array.h"
#include "main/other/datafile_amiga/resource_path.h"
#include "renderapi/face_list_mesh.h"
#include "renderapi/render_state.h"
#include "renderapi/texture_slots.h"
#include "renderapi/triangle_batch.h"
#include "renderapi/vertex_colour.h"

namespace {

// Runs four small screens stacked over the combat screen and sharing its tile flag, hover list and
// hovered id through Combat(). An Update clears the tile flag, steps the combat screen, finds the
// cell under the pointer and tries the action on a left click; success closes the screen, a
// refusal leaves it open. DrawScene then marks the cells in the world from that shared state, and
// Draw adds the game box, pointer and texts. The give and use screens look their item up by id at
// each use, and their Tick closes them once it is gone.
constexpr int32_t kPushText = 506, kGiveText = 503, kGiveTargetText = 522;
constexpr int32_t kHealText = 18, kUseText = 4, kUseTargetText = 523, kOutOfRangeText = 514;
constexpr int32_t kHealingType = 20;
constexpr int32_t kNoGiveNameId = 119;
constexpr int32_t kTextFont = 2;
constexpr int32_t kTextureKind = 5;
constexpr float kOutOfRangeScale = 0.6f;
constexpr char kArrowTexture[] = "facingArrow.3df";

// The four edge neighbours with the direction an arrow on each points.
struct Neighbour {
  int32_t dc, dr, direction;
};
// The direction counts quarter turns from 0 at row - 1, through 1 at col + 1 and 2 at row + 1, to
// 3 at col - 1. DrawArrow shifts texture corners by it.
constexpr Neighbour kNeighbours[] = {{-1, 0, 3}, {1, 0, 1}, {0, 1, 2}, {0, -1, 0}};

// Kept between frames: the phase grows with each draw, and a texture of -1 means it has not been
// loaded yet.
struct FacingArrows {
  float phase = 0.0f;
  int32_t texture = -1;
};
FacingArrows Arrows;
const StateReset arrowsReset(ResetLayer::kInterface, [] { Arrows = FacingArrows(); });

GUI_CombatProc& Combat() { return Screens().combat; }

uint32_t Colour(uint8_t r, uint8_t g, uint8_t b) { return ScreenColour(r, g, b); }

// The pointer's cell and the combat screen's tile flag for it.
bool PointerTile(int32_t* col, int32_t* row) {
  // The map is touched only after PointerCell succeeds. The flag stored here is what DrawScene
  // later reads to decide on the pointer outline.
  const bool inCombat = PointerCell(col, row);
  const bool usable = inCombat && CurrentCombatMap()->IsUsable(*col, *row);
  Combat().tileValid = usable ? 1 : 0;
  return usable;
}

void TextPair(char* out, size_t size, int32_t textId, const char* name) {
  snprintf(out, size, "%s %s", GetText(textId), name);
}

// "%s %s" of the text and the object's name into the tooltip.
void HoverPair(int32_t textId, GameObject* object) {
  TextPair(HoverName, sizeof HoverName, textId, object != nullptr ? GetText(object->nameID) : "");
}

// A failure also spawns a caption over the user, so call this last, once a click is otherwise
// ready to act; a distance of exactly 1 still passes.
bool InRange(Fighter& user, Fighter& target) {
  if (FighterCellDistance(user, target) <= 1.0f) return true;
  SpawnCaptionOver(user, kOutOfRangeText, cfcOutofrange, kOutOfRangeScale);
  return false;
}

// The hero's own cell, from its world position.
void HeroCell(Fighter& hero, int32_t* col, int32_t* row) {
  // Drawing takes the cell from the world position, while the Updates pass the hero's mapx and
  // mapy to the actions.
  const Vec3 at = hero.Position();
  WorldToCell(at.x, at.y, at.z, col, row);
}

// Draws one textured square, shrunk by the inset on all sides: cell (4, 7) with inset 0.2 spans
// columns 4.2 to 4.8 and rows 7.2 to 7.8.
void DrawArrow(int32_t col, int32_t row, int32_t direction, float inset) {
  const float c0 = float(col) + inset, c1 = float(col) + 1.0f - inset;
  const float r0 = float(row) + inset, r1 = float(row) + 1.0f - inset;
  const float cornerCol[4] = {c0, c1, c1, c0};
  const float cornerRow[4] = {r0, r0, r1, r1};
  constexpr float kU[4] = {0.0f, 1.0f, 1.0f, 0.0f};
  constexpr float kV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  const uint32_t white = PackVertexColour(255, 255, 255, 255);
  MeshPosition positions[4];
  MeshVertex vertices[4];
  for (int32_t k = 0; k < 4; ++k) {
    Vec3 at;
    CellToWorld(cornerCol[k], cornerRow[k], &at);
    positions[k] = {at.x, at.y, at.z, white, 0};
    // The picture's top turns towards the arrow's direction.
    const int32_t uv = (k - direction + 4) % 4;
    // For direction 1, corners 1 and 2 take texture corners 0 and 1, so the picture's top edge (V
    // = 0) lies on the col + 1 side. A direction above 4 could make the index negative.
    vertices[k] = {&positions[k], nullptr, k, k, kU[uv], kV[uv], 0.0f, 0.0f};
  }
  // Two triangles share the diagonal from corner 0 to 2. Faces point at vertices and vertices at
  // positions, so all three arrays must live through the draw call.
  MeshFace faces[2] = {
      {0.0f, 0.0f, 0.0f, 0.0f, {&vertices[0], &vertices[1], &vertices[2]}, 0},
      {0.0f, 0.0f, 0.0f, 0.0f, {&vertices[0], &vertices[2], &vertices[3]}, 0},
  };
  DrawMeshFacesClipped(faces, 2, nullptr);
  FlushTriangles();
}

void DrawFacingArrows(int32_t col, int32_t row) {
  // Loaded at the first draw, and again after a reset has put the slot back to -1.
  if (Arrows.texture < 0)
    Arrows.texture = TxtMan::AddTexture(ResourcePath(kTextureKind, kArrowTexture));
  // The three pops at the end mirror these pushes in reverse, so later drawing gets its own blend
  // and depth states back. Depth writing is off to keep the arrows out of the depth buffer.
  PushBlendMode();
  PushDepthTest();
  PushDepthWrite();
  SetBlendMode(kBlendAlpha);
  SetDepthTest(1);
  SetDepthWrite(0);
  BindTexture(Arrows.texture);
  PlaceModelScaled({0.0f, 0.0f, 0.0f}, 0.0f, 1.0f);
  // The phase advances per draw, not per tick, so the pulse follows the frame rate: one cycle
  // takes about 6.28 draws.
  Arrows.phase += 1.0f;
  const float inset = FacingArrowInset(Arrows.phase);
  for (const Neighbour& n : kNeighbours)
    if (IsFacingCell(col, row, col + n.dc, row + n.dr))
      DrawArrow(col + n.dc, row + n.dr, n.direction, inset);
  PopDepthWrite();
  PopDepthTest();
  PopBlendMode();
}

void DrawTexts(const char* target, int32_t hx, int32_t hy, int32_t tx, int32_t ty) {
  DrawShadowedText(kTextFont, MouseX + hx, MouseY + hy, HoverName, Colour(192, 210, 210), 1);
  DrawShadowedText(kTextFont, MouseX + tx, MouseY + ty, target, Colour(149, 177, 177), 1);
}

}  // namespace

// From (4, 7) the cell (5, 7) can pass, while (5, 8) is diagonal and (4, 7) is the start itself,
// so both fail. Without a map the answer is false.
bool IsFacingCell(int32_t col, int32_t row, int32_t cellCol, int32_t cellRow) {
  const CombatMap* map = CurrentCombatMap();
  const int32_t dc = cellCol - col, dr = cellRow - row;
  const bool edge = (dc == 0 && (dr == 1 || dr == -1)) || (dr == 0 && (dc == 1 || dc == -1));
  return edge && map != nullptr && map->IsUsable(cellCol, cellRow);
}

// The sine moves the inset between 0.15 and 0.25, with 0.2 at phase 0, so an arrow's side varies
// from 0.7 to 0.5 of a cell.
float FacingArrowInset(float phase) { return 0.15f + 0.1f * (std::sin(phase) + 1.0f) / 2.0f; }

void OpenCmbFacing() { Screens().cmbFacing.Open(); }

int32_t IsFacingScreenCurrent() { return CurrentGuiProc == &Screens().cmbFacing ? 1 : 0; }

// --- Shared ---

const uint8_t* GUI_CmbActionScreen::CrossColour() const { return cftTilePGCross; }

void GUI_CmbActionScreen::FollowCamera() { CombatFollowCamera(); }

// The inner block limits the marking states to the cell marks; the arrows and the selection marker
// are drawn after it ends.
void GUI_CmbActionScreen::DrawScene() {
  Fighter* hero = SelectedHero();
  int32_t col = 0, row = 0;
  if (hero != nullptr) HeroCell(*hero, &col, &row);
  {
    MarkingStates states;
    const float flash = TileFlashValue();
    if (hero != nullptr) {
      const CombatMap* map = CurrentCombatMap();
      // The hero's own cell needs its own test, because IsFacingCell rejects it.
      if (map != nullptr && map->IsUsable(col, row)) DrawCell(col, row, CrossColour(), flash);
      for (const Neighbour& n : kNeighbours)
        if (IsFacingCell(col, row, col + n.dc, row + n.dr))
          DrawCell(col + n.dc, row + n.dr, CrossColour(), flash);
    }
    if (ShowsHoverArea()) DrawCells(Combat().hoverArea, cftFighterArea, flash);
    if (Combat().tileValid != 0) DrawPointerOutline();
  }
  // The hook runs only with a selected hero, and the facing screen's version relies on that.
  if (hero != nullptr) DrawAfterCross();
  if (hero != nullptr && !hero->IsDelaying()) DrawSelectionMarker();
}

// --- Push ---

void GUI_CmbPush::Open() {
  Screens().itemList.Close();
  OpenOver(*this, *this);
}

int32_t GUI_CmbPush::Update() {
  Combat().tileValid = 0;
  CombatGuiStep();
  snprintf(HoverName, sizeof HoverName, "%s", GetText(kPushText));
  targetText[0] = '\0';
  if (MouseClicked(kMouseRight) != 0) CloseScreen(*this, *this);
  int32_t col = 0, row = 0;
  PointerTile(&col, &row);
  if (GameObject* hovered = HoverableAt(col, row))
    snprintf(targetText, sizeof targetText, "%s", GetText(hovered->nameID));
  Fighter* hero = SelectedHero();
  // The tests run left to right, so Push is tried only on a click with a hero selected. A zero
  // result keeps the screen open for another cell.
  if (MouseClicked(kMouseLeft) != 0 && hero != nullptr &&
      TheCombatController.Push(hero->mapx, hero->mapy, col, row) != 0) {
    Combat().FocusHero(hero, 1);
    CloseScreen(*this, *this);
  }
  return 1;
}

void GUI_CmbPush::Draw() {
  if (GameBoxShown != 0) DrawGameBox();
  // Frame 5 is drawn but placed by a fifth of frame 2's size: a 40 pixel wide frame 2 moves it 8
  // pixels left.
  if (const Sprite* mouse = GuiResources().mouse)
    mouse->Draw(MouseX - mouse->FrameWidth(2) / 5, MouseY - mouse->FrameHeight(2) / 5, 5);
  DrawTexts(targetText, 30, 0, 35, 15);
}

// --- Facing ---

void GUI_CmbFacing::Open() {
  Screens().itemList.Close();
  OpenOver(*this, *this);
}

const uint8_t* GUI_CmbFacing::CrossColour() const { return cftTileCross; }

int32_t GUI_CmbFacing::Update() {
  Combat().tileValid = 0;
  CombatGuiStep();
  if (MouseClicked(kMouseRight) != 0) CloseScreen(*this, *this);
  HoverName[0] = '\0';
  if (GameBoxShown != 0) UpdateGameBox();
  int32_t col = 0, row = 0;
  PointerTile(&col, &row);
  Fighter* hero = SelectedHero();
  // This is the same neighbour test that picks which arrows to draw, so a click elsewhere does
  // nothing.
  if (MouseClicked(kMouseLeft) != 0 && hero != nullptr &&
      IsFacingCell(hero->mapx, hero->mapy, col, row)) {
    hero->FaceCell(col, row, 0);
    Combat().FocusHero(hero, 1);
    CloseScreen(*this, *this);
  }
  return 1;
}

// Dereferences the selected hero unchecked; call it only where a hero is known to exist, as
// DrawScene does.
void GUI_CmbFacing::DrawAfterCross() {
  int32_t col = 0, row = 0;
  HeroCell(*SelectedHero(), &col, &row);
  DrawFacingArrows(col, row);
}

void GUI_CmbFacing::Draw() {
  if (GameBoxShown != 0) DrawGameBox();
  DrawPointer(0, false);
  DrawPlainTooltip();
}

// --- Give and use ---

Item* GUI_CmbItemScreen::CurrentItem() const {
  // A negative id, a vanished object and an object that is not an item all give null; the IsItem
  // test is what permits the static cast.
  GameObject* object = itemId >= 0 ? FindObjectById(itemId) : nullptr;
  return object != nullptr && object->IsItem() != 0 ? static_cast<Item*>(object) : nullptr;
}

void GUI_CmbItemScreen::Tick() {
  if (!InScreenChain(*this)) return;
  Item* item = CurrentItem();
  if (item == nullptr || item->to_kill != 0) {
    itemId = -1;
    // A screen covered by another is not closed yet. Its id is already -1, so a later Tick finds
    // no item and closes it once it is current.
    if (CurrentGuiProc == this) CloseScreen(*this, *this);
  }
}

GameObject* GUI_CmbItemScreen::HoverTarget() {
  GUI_CombatProc& combat = Combat();
  combat.hoverArea.clear();
  int32_t col = 0, row = 0;
  PointerTile(&col, &row);
  // A portrait under the mouse wins over the occupant of the cell behind it. PointerTile has run
  // by then, so the tile flag is set either way.
  GameObject* hovered = HeroPortraitUnderMouse();
  if (hovered == nullptr) hovered = HoverableAt(col, row);
  combat.hoveredId = hovered != nullptr ? hovered->id : -1;
  ListHoverArea(hovered, combat.hoverArea);
  return hovered;
}

// The size frame only centres the pointer and may differ from the frame drawn. The item's icon
// goes first, so the pointer covers it where they overlap.
void GUI_CmbItemScreen::DrawItemPointer(int32_t frame, int32_t sizeFrame) const {
  if (GameBoxShown != 0) DrawGameBox();
  if (Item* item = CurrentItem(); item != nullptr && item->icon != nullptr) {
    item->icon->DrawShadow(MouseX + 25, MouseY + 15, 1);
    item->icon->Draw(MouseX + 25, MouseY + 15, 1);
  }
  if (const Sprite* mouse = GuiResources().mouse)
    mouse->Draw(MouseX - mouse->FrameWidth(sizeFrame) / 2,
                MouseY - mouse->FrameHeight(sizeFrame) / 2, frame);
  DrawTexts(targetText, 20, 0, 25, 15);
}

int32_t GUI_CmbGive::Update() {
  Combat().tileValid = 0;
  Combat().hoverArea.clear();
  CombatGuiStep();
  Item* item = CurrentItem();
  HoverPair(kGiveText, item);
  targetText[0] = '\0';
  if (MouseClicked(kMouseRight) != 0) CloseScreen(*this, *this);
  GameObject* hovered = HoverTarget();
  Fighter* receiver = hovered != nullptr && hovered->IsHero() != 0 ? AsFighter(hovered) : nullptr;
  if (receiver != nullptr)
    TextPair(targetText, sizeof targetText, kGiveTargetText, GetText(receiver->nameID));
  Fighter* giver = SelectedHero();
  if (MouseClicked(kMouseLeft) == 0 || giver == nullptr || receiver == nullptr || item == nullptr)
    return 1;
  // The range test stands last because of its caption: giving to oneself or to the excluded name
  // is refused silently.
  if (receiver == giver || receiver->nameID == kNoGiveNameId || !InRange(*giver, *receiver))
    return 1;
  // The give window takes over a stacked item, and this screen closes first so that the window is
  // not opened on top of it.
  if (IsStackedItem(giver, item) != 0) {
    // The give window asks for the amount.
    CloseScreen(*this, *this);
    Screens().giveMan.Open(giver, receiver, item, 0);
    return 1;
  }
  // Both hands must let go before the owner changes, or the giver would still point at an item
  // that belongs to the receiver.
  if (giver->carried.RHandItem == item) giver->carried.RHandItem = nullptr;
  if (giver->carried.LHandItem == item) giver->carried.LHandItem = nullptr;
  if (item->place != nullptr) *item->place = 1;
  item->SetOwner(receiver->GetName());
  // Forgetting the id keeps this screen from finding the handed-over item again.
  itemId = -1;
  CloseScreen(*this, *this);
  return 1;
}

void GUI_CmbGive::Draw() { DrawItemPointer(3, 3); }

int32_t GUI_CmbUse::Update() {
  Combat().tileValid = 0;
  Combat().hoverArea.clear();
  CombatGuiStep();
  Item* item = CurrentItem();
  // The type is a pointer and may be null, which counts as not healing. Here the result only picks
  // the tooltip's wording.
  const bool healing = item != nullptr && item->type != nullptr && *item->type == kHealingType;
  HoverPair(healing ? kHealText : kUseText, item);
  targetText[0] = '\0';
  if (MouseClicked(kMouseRight) != 0) CloseScreen(*this, *this);
  GameObject* hovered = HoverTarget();
  Fighter* target = hovered != nullptr && hovered->IsHero() != 0 ? AsFighter(hovered) : nullptr;
  if (target != nullptr)
    TextPair(targetText, sizeof targetText, kUseTargetText, GetText(target->nameID));
  Fighter* user = SelectedHero();
  if (MouseClicked(kMouseLeft) == 0 || user == nullptr || target == nullptr || item == nullptr)
    return 1;
  // Unlike giving, no test rules out the user as the target.
  if (!InRange(*user, *target)) return 1;
  if (TheCombatController.UseHealItem(user->mapx, user->mapy, target->mapx, target->mapy, item) !=
      0)
    CloseScreen(*this, *this);
  return 1;
}

void GUI_CmbUse::Draw() {
  Item* item = CurrentItem();
  const bool healing = item != nullptr && item->type != nullptr && *item->type == kHealingType;
  // Both pointer frames are centred by frame 2's size, so switching between them does not move the
  // anchor.
  DrawItemPointer(healing ? 6 : 2, 2);
}
