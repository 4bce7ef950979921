/*
 * Asks Windows which loaded module contains the address of the function itself.
 */
#include "CodeModule.h"

#include <system_error>

namespace forms {

HMODULE CodeModule() {
    HMODULE module = nullptr;
    // The reference count stays unchanged, so the caller must not free the handle.
    const DWORD flags =
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExA(flags, reinterpret_cast<LPCSTR>(&CodeModule), &module)) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "module of the form layer");
    }
    return module;
}

} // namespace forms
