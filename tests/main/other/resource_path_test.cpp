/*
 * Checks the path that ResourcePath builds from a kind and a name. The result lives in storage
 * that is kept between calls, so some kinds can return the previous path and a caller can pass a
 * result back in as the name. trybBD changes the archive path, so the case that sets it clears it
 * again.
 */
#include "main/other/datafile_amiga/resource_path.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/debug_flags.h"

// Kind 8 is absent because it builds nothing; the next case covers it.
TEST(ResourcePath, EveryKind) {
  struct Case {
    int kind;
    const char* expected;
  } cases[] = {
      {0, "icons\\fire.spr"},
      {1, "fire"},
      {2, "dat\\Common\\Other\\fire"},
      {3, "dat\\Common\\Scripts\\fire"},
      {4, "gfx_3d\\fire.msh"},
      {5, "gfx_3d\\textures\\fire"},
      {6, "fire.ar"},
      {7, "gfx_3d\\Effects\\fire\\fire.dsc"},
      {9, "SaveGame\\fire.sav"},
      {10, "SaveGame\\fire.bmp"},
  };
  for (const Case& c : cases) EXPECT_STREQ(ResourcePath(c.kind, "fire"), c.expected) << c.kind;
}

TEST(ResourcePath, KindsThatKeepThePreviousResult) {
  ResourcePath(9, "slot1");
  for (int kind : {8, 11, -1, 1000})
    EXPECT_STREQ(ResourcePath(kind, "other"), "SaveGame\\slot1.sav");
  // The name passed next is the function's own last result, so "abc" must survive while "icons\"
  // is written in front of it.
  const char* previous = ResourcePath(1, "abc");
  EXPECT_STREQ(ResourcePath(0, previous), "icons\\abc.spr");  // its own result as the name
}

TEST(ResourcePath, DevelopmentArchives) {
  trybBD = 1;
  EXPECT_STREQ(ResourcePath(6, "cave"), "dat\\cave\\Other\\cave.ar");
  trybBD = 0;
}

TEST(ResourcePath, LongNamesAreCut) {
  std::string name(5000, 'n');
  const char* path = ResourcePath(7, name.c_str());
  // One byte is left for the terminator. The 15 characters of the folder prefix survive, so the
  // cut falls in what follows them.
  EXPECT_EQ(strlen(path), size_t(kResourcePathSize - 1));
  EXPECT_EQ(std::string(path, 15), "gfx_3d\\Effects\\");
}
