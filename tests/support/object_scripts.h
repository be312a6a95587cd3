// Scripts of the item and active-area classes for tests: every variable the class binds, the
// optional texts it reads, then the test's own declarations and functions.
#pragma once

#include <string>

// An ".itm" script; `without` leaves out one bound variable (the construction's failure).
std::string ItemScriptText(const std::string& body = "", const std::string& without = "");
// An ".are" script naming its area polygon in "init".
std::string AreaScriptText(const std::string& areaName, const std::string& body = "");
