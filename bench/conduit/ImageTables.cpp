#include "ImageTables.h"

#include <cstdint>
#include <cstring>

namespace condbench {
namespace {

template <typename T> T* AtOffset(HMODULE module, DWORD offset) {
    return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(module) + offset);
}

const IMAGE_DATA_DIRECTORY& Directory(HMODULE module, int entry) {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    const auto* nt = AtOffset<const IMAGE_NT_HEADERS32>(module, dos->e_lfanew);
    return nt->OptionalHeader.DataDirectory[entry];
}

// Table slots live in pages that are read-only once the loader is done with them.
void WriteSlot(void* slot, const void* value, size_t size) {
    DWORD previous = 0;
    VirtualProtect(slot, size, PAGE_READWRITE, &previous);
    std::memcpy(slot, value, size);
    VirtualProtect(slot, size, previous, &previous);
}

} // namespace

void* RedirectImport(HMODULE module, const char* library, const char* function, void* replacement) {
    const IMAGE_DATA_DIRECTORY& imports = Directory(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
    if (imports.VirtualAddress == 0)
        return nullptr;
    for (auto* entry = AtOffset<IMAGE_IMPORT_DESCRIPTOR>(module, imports.VirtualAddress);
         entry->Name != 0; ++entry) {
        if (_stricmp(AtOffset<const char>(module, entry->Name), library) != 0)
            continue;
        // The name table and the address table run side by side.
        const auto* names = AtOffset<const IMAGE_THUNK_DATA32>(
            module, entry->OriginalFirstThunk ? entry->OriginalFirstThunk : entry->FirstThunk);
        auto* addresses = AtOffset<IMAGE_THUNK_DATA32>(module, entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            if (IMAGE_SNAP_BY_ORDINAL32(names->u1.Ordinal))
                continue;
            const auto* byName =
                AtOffset<const IMAGE_IMPORT_BY_NAME>(module, names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0)
                continue;
            void* original = reinterpret_cast<void*>(addresses->u1.Function);
            const DWORD value = static_cast<DWORD>(reinterpret_cast<uintptr_t>(replacement));
            WriteSlot(&addresses->u1.Function, &value, sizeof value);
            return original;
        }
    }
    return nullptr;
}

void* RedirectExport(HMODULE module, const char* function, void* replacement) {
    const IMAGE_DATA_DIRECTORY& exports = Directory(module, IMAGE_DIRECTORY_ENTRY_EXPORT);
    if (exports.VirtualAddress == 0)
        return nullptr;
    const auto* table = AtOffset<const IMAGE_EXPORT_DIRECTORY>(module, exports.VirtualAddress);
    const auto* names = AtOffset<const DWORD>(module, table->AddressOfNames);
    const auto* ordinals = AtOffset<const WORD>(module, table->AddressOfNameOrdinals);
    auto* functions = AtOffset<DWORD>(module, table->AddressOfFunctions);
    for (DWORD i = 0; i < table->NumberOfNames; ++i) {
        if (std::strcmp(AtOffset<const char>(module, names[i]), function) != 0)
            continue;
        DWORD* slot = &functions[ordinals[i]];
        void* original = AtOffset<void>(module, *slot);
        const DWORD offset = static_cast<DWORD>(reinterpret_cast<uintptr_t>(replacement) -
                                                reinterpret_cast<uintptr_t>(module));
        WriteSlot(slot, &offset, sizeof offset);
        return original;
    }
    return nullptr;
}

} // namespace condbench
