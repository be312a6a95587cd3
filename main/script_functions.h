// The engine's natives: every name scripts call besides "print", bound in the order of the
// catalogue. RegisterBuiltinFunctions runs it after "print" (the game installs it before main).
#pragma once

void RegisterScriptFunctions();
