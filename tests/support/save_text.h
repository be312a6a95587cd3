// Reading a save text's fields, for the program tests and the scripted game that plays them
// (which links no test framework, so this stays header-only).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

// The text of "FIELD=..." in the named object's own record of a save text (the object list
// names its id first), or "?" when the object or the field is missing. Lines end in CR LF.
inline std::string SavedField(std::string save, const std::string& object,
                              const std::string& field) {
  save.erase(std::remove(save.begin(), save.end(), '\r'), save.end());
  const size_t named = save.find("\nname: " + object + "\nid: ");
  if (named == std::string::npos) return "?";
  const size_t idAt = save.find("id: ", named + 1);
  const std::string idLine = save.substr(idAt, save.find('\n', idAt) - idAt);
  const size_t record = save.find("\n" + idLine + "\n", save.find("\n\n"));
  if (record == std::string::npos) return "?";
  const size_t at = save.find("\n" + field + "=", record);
  if (at == std::string::npos || at > save.find("\nid: ", record + 1)) return "?";
  const size_t value = at + field.size() + 2;
  return save.substr(value, save.find('\n', value) - value);
}
