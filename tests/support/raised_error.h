// The error a piece of code raises, for tests of failure paths.
#pragma once

#include <functional>
#include <string>

// The text `run` raises through RaiseError, without its closing newline; "" when it raises
// nothing.
std::string RaisedErrorText(const std::function<void()>& run);
