// The base class of everything that lives in a location: its fields, its table of virtual
// operations with their defaults, and the type codes that the rest of the game tests instead of
// run-time type information.
#pragma once

#include <cstdint>

#include "core/mat3.h"
#include "main/sound/sound_services.h"

class DStream;
class ObjectShadow;
class Scripter;
class VariableManager;
struct OmniLight;

constexpr int32_t kObjectSounds = 16;
constexpr int32_t kObjectLights = 16;

// The value of GameObject::GetTypeCode for every class; each enumerator lists the classes that
// answer it.
enum ObjectTypeCode : int32_t {
  // GameObject, Morf, SndDelayed, Strzal, and the beams Flame, FlamePG, Ion, Blaster, Luk,
  // Laser, EBeam, LStrike, Kaluza, Gaz, Fala, Napalm
  kTypeGameObject = 0,
  kTypeActor = 1,
  // Fighter, FighterCripple, FighterFatman, FighterGarcia, FighterGrandma,
  // FighterGrandmaChild, FighterGuard, FighterIncubus, FighterJudge, FighterJudgeChild,
  // FighterMessiah, FighterPuppet, FighterSchizo, FighterSmokeRider, FighterStinger, Shogoth
  kTypeFighter = 2,
  kTypeKula = 3,
  kTypeObstacle = 4,
  kTypeObstacleItem = 5,
  kTypeHero = 6,  // Hero, FighterMonitor, FighterLamare
  kTypeItem = 7,
  kTypeWeapon = 8,  // Weapon and its 71 weapon classes
  kTypeLevel = 9,   // Level, CombatLevel: the level manager
  kTypeBitmapAnimation = 10,
  kTypeActiveBitmapAnimation = 11,
  kTypeActiveArea = 12,
  kTypeAutoScrollWin = 13,  // cAutoScrollWin
  kTypeAttachActors = 14,   // cAttachActors
  kTypeVibrato = 15,        // cVibrato
  kTypeRing = 16,           // cRing
  // 17: no class
  kTypeStar = 18,  // cStar
  kTypeSix = 19,   // cSix
  // Missile, CutterpillBullet, Grenade, GasGrenade, Molotov, Puszka, Stone, StunBomb,
  // MissileMozg, MissileNitro, MissileTrucizna, RV2, Rocket
  kTypeMissile = 20,
  kTypeBitmapEffect = 21,  // BitmapEffect, FlashEffect, P2PBitmapEffect
  kTypeTrail = 22,
  kTypeTextEffect = 23,      // HPEffect, TextEffect
  kTypeParticleEffect = 24,  // ParticleEffect, ParticleExplosion, ParticleHit
  kTypeDelayer = 25,
  kTypeWaveEffect = 26,
  kTypeShrapnel = 27,
  kTypeTimeBomb = 28,  // TimeBomb, TimeBombLarge
  kTypeDistractor = 29,
  kTypeLoopingSound = 30,
};

// The screen rectangle an object covered when last drawn; -1 in all four means none.
struct ObjectRect {
  int32_t left, top, right, bottom;
};
static_assert(sizeof(ObjectRect) == 16, "saved as a 16-byte block");

// Derived classes have no members of their own here.
class GODummy {};

class GameObject : public GODummy {
 public:
  // Takes the next id; enabled, nothing attached, not linked into the world list. The object
  // owns the script instance (which may be null).
  explicit GameObject(Scripter* script);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // The slots in their fixed order. The three that nothing calls and DrawIfVisible, which
  // nothing calls through the table, are left out.
  virtual const char* GetClassName();
  virtual void WriteAttributes(DStream& text, DStream& blob);
  virtual VariableManager* GetVariableManager();
  // The zero vector; no class overrides it, so the object's own sounds play at the origin.
  virtual void GetPosition(Vec3& out);
  // The script instance's name, or "unnamed".
  virtual const char* GetName();
  // Deletes the object's own script instance, returns its lights and releases its sounds.
  virtual ~GameObject();
  virtual void Init();
  virtual void Update() {}
  virtual void PreUpdate() {}
  virtual int32_t GetTypeCode() { return kTypeGameObject; }
  // Overriders drop their pointers to objects marked to_kill (or mark themselves).
  virtual void ForgetKilledObjects() {}
  virtual void PostInit() {}
  virtual void PreRender() {}
  virtual void Draw2DPartial() {}
  virtual void Draw2D() {}
  virtual void DrawOverlay2D() {}
  virtual void PreDraw3D() {}
  virtual void Draw3D() {}
  virtual void DrawAfter3D() {}
  virtual void ResetScreenRect();
  // A development-mode tool writing the script's ".var" file; outside development mode it is
  // the failed assertion "trybBD == 1".
  virtual void SaveScriptVariables();
  // Sets the script's int and float variables from "variables\<name>.var" of the common data.
  virtual void LoadScriptVariables();
  virtual int32_t IsActor() { return 0; }
  virtual int32_t IsHero() { return 0; }
  virtual int32_t IsItem() { return 0; }
  virtual int32_t IsWeapon() { return 0; }
  virtual int32_t IsLevel() { return 0; }
  virtual int32_t IsFighter() { return 0; }
  virtual int32_t IsActiveArea() { return 0; }
  virtual int32_t IsCreature() { return 1; }
  // 1: the object stays in the world when the location is left.
  virtual int32_t IsPersistent() { return 0; }
  virtual void NotifyEditMode(int32_t on) {}
  virtual void OnLocationEntered() {}
  // Recomputes derived state after a load or a snapshot restore.
  virtual void Restore() {}
  virtual void ReloadGraphics() {}
  virtual void MarkDirty() {}
  virtual void SaveHeader(DStream& text, DStream& blob);
  virtual void SaveBody(DStream& text, DStream& blob);
  // Load and LoadBody answer false when a byte block of the attributes lay outside the blob.
  virtual bool Load(DStream& text, DStream& blob);
  virtual bool LoadBody(DStream& text, DStream& blob);
  virtual void WriteExtraData(DStream& text, DStream& blob) {}
  // key=value lines up to the first empty line, each handed to ParseExtraKey.
  virtual void ReadExtraData(DStream& text, DStream& blob);
  // 0: key not handled; nobody examines the answer.
  virtual int32_t ParseExtraKey(const char* key, const char* value, DStream& blob) { return 0; }
  virtual ObjectShadow* MakeShadow() { return nullptr; }
  virtual void ApplyShadow(ObjectShadow* shadow) {}
  virtual void OnEnemyTurnStart() {}
  // 0: the object is left out of save games and stored locations (it could not come back as
  // what it is).
  virtual int32_t IsSaved() { return 1; }

  // Copies the script's int "nameID" when the script declares one.
  void ReadNameID();
  // Starts a sound that follows the object; ignored with 16 playing or when too quiet.
  void PlaySound(const char* name, int32_t loop);
  // Advances the sounds and drops the finished ones, keeping the used records contiguous.
  void UpdateSounds();
  // A light from the pool with intensity 1.0, or null (16 attached, or the pool empty).
  OmniLight* AddDynamicLight();
  // A light the object does not hold is left alone.
  void RemoveDynamicLight(OmniLight* light);

  int32_t id;
  Scripter* scripter;
  int32_t initialised = 0;
  OmniLight* lights[kObjectLights] = {};
  int32_t lightCount = 0;
  int32_t nameID = 0;
  int32_t enabled = 1;
  int32_t to_kill = 0;
  ObjectRect boundingRect = {-1, -1, -1, -1};
  uint8_t flag = 0;
  SoundChannel sounds[kObjectSounds];
  int32_t soundCount = 0;
  // Links of whichever list holds the object; set only by the list operations.
  GameObject* prev = nullptr;
  GameObject* next = nullptr;
  // Which list that is: the world list's own bookkeeping (world_list.cpp).
  uint8_t worldLink = 0;
};

// The id the next constructed object takes; never reset by a world reset.
extern int32_t NextObjectId;

// True for an object constructed and not yet destroyed.
bool IsLiveObject(const GameObject* object);
