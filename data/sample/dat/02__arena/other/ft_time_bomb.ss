// The time bomb a hero sets down (the grid object "TimeBomb%d" of champion_time_bomb.wpn): the
// flying ring's model lying on the cell; it cannot move and is destroyed by a single hit.
float x; float y; float z; float angle; float rotSpeed; int sex;
string meshFile;
int classType; int hp; int max_hp; int walk_range;
float accuracy; float luck; float counterAttack;
int rage; int max_rage; int experience; int level; int calmness; int armor;
int charSize; int movable; int explosive; int actRot; int aiMode; int moveLock; int attackLock;
int avoidEnumerate; int aicPlayerDist; int aicGuardDist; int aicAttack; int aicDefense;

function init() {
  meshFile = "ring";
  classType = 0;
  hp = 1;
  max_hp = 1;
  walk_range = 0;
  accuracy = 0.0;
  luck = 0.0;
  level = 1;
  charSize = 1;
};
