/*
 * Formats a script value as its type's word, followed by the payload where there is one to show.
 */
#include "main/script/script_value_text.h"

#include <cstdio>

#include "main/script/name_table.h"

std::string FormatScriptValue(const ScriptValue& value) {
  char number[64];
  switch (value.type) {
    case SV_NONE:
      return "none";
    case SV_INT:
      return "int " + std::to_string(value.i);
    case SV_FLOAT:
      // %g gives six significant digits: 1234567 prints as "float 1.23457e+06".
      std::snprintf(number, sizeof number, "float %g", double(value.f));
      return number;
    case SV_FUNCTION:
      return "function";
    case SV_STRING:
      // A null text leaves just the prefix with its trailing space.
      return std::string("string ") + (value.s != nullptr ? value.s : "");
    case SV_NAME: {
      const char* text = NameOfId(value.id);
      return std::string("name ") + (text != nullptr ? text : "null");
    }
    default:
      return "type " + std::to_string(value.type);
  }
}
