// Object files: the script files of a packed data file that each make one game object. A
// location lists no objects anywhere else: every object is one file, its name the object's
// name and its extension the object's class (main/other/datafile_amiga/object_file_tags.h).
#pragma once

#include <cstdint>

class GameObject;
class Scripter;

// Makes the object of an extension's class from its compiled script, which the object owns
// from then on. Returning null leaves the script to the caller (a class not built yet).
using ObjectFileCreator = GameObject* (*)(Scripter* script);
// The creator of an extension of the table (letter case ignored); null makes no object, with
// a line in game.log. The class issues fill the table; the state reset restores it.
void SetObjectFileCreator(const char* extension, ObjectFileCreator creator);

// Gives a game object its compiled script: the object's name and its script file, which is
// looked up in the current location unless the name already says where
// (ScriptNameHasLocation).
Scripter* LoadObjectScript(const char* objectName, const char* scriptFileName);

// The new object, not linked and not initialised; null for an extension outside the table or
// one whose class makes none. A name without a "." is fatal ("Unsupported file extension").
GameObject* CreateObjectFromFile(const char* fileName);
// Clears the script search paths and sets the paths of a location (the name is not used).
void SetLevelScriptPaths(const char* locationName);
// Creates the objects of the tagged entries and links each at the head of the world list,
// without initialising it: with a prefix, the entries of the common data file whose names begin
// with it; with null, every entry of the location's data file.
void LoadObjectsFromPack(const char* prefix);
// Loads and initialises the objects of the location (its data file is open), in the fixed
// order of passes; fatal unless the location has exactly one level manager.
void LoadLevelObjects(const char* locationName);
