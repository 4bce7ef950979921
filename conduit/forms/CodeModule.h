// The module (DLL or program) that holds the form layer's code and therefore its resources.
#pragma once

#include <windows.h>

namespace forms {

// The form layer lives in Slatefeed.dll, not in the program that loaded it, so window classes and
// bitmap resources belong to the module found from the code's own address. Throws
// std::system_error when Windows cannot tell.
HMODULE CodeModule();

} // namespace forms
