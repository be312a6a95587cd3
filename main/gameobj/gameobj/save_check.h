// The whole-save check: a parsed save image against the game's classes, the level data and the
// companion, before the load changes anything.
#pragma once

#include <string>
#include <string_view>

struct SaveImage;

// Empty when the save can be built, else what is wrong: a level name that could leave the data
// folder or whose level data is missing; a class not registered; a script or section name that
// could leave the data folder; an id negative, given twice or not below the id counter; a byte
// block outside the companion; shadows or marks of a location no earlier section made, or a
// shadow of no earlier world object, or of one that keeps no shadows (not an actor); an area
// name over 32 characters; over 32 marks of a location; a second world section; no world
// section, id counter or protections.
std::string CheckSaveImage(const SaveImage& image, std::string_view companion);
