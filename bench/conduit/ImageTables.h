// Redirecting calls between loaded modules by rewriting their PE tables, so that the benchmark
// can count and time what a DLL calls without a rebuilt DLL.
#pragma once

#include <windows.h>

namespace condbench {

// Points the module's import of `function` from `library` (name compared without regard to
// case) at `replacement`. Answers the address that was imported, or null when the module does
// not import that function by name.
void* RedirectImport(HMODULE module, const char* library, const char* function, void* replacement);

// Points the module's export `function` at `replacement`, so that a later GetProcAddress by
// any module answers the replacement. Answers the original address, or null when the module
// does not export that name. The replacement must lie in the same 32-bit address space, which
// it always does in a 32-bit process: the table holds offsets from the module's base, and
// offsets wrap around.
void* RedirectExport(HMODULE module, const char* function, void* replacement);

} // namespace condbench
