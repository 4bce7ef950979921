// Ownership of GDI objects (fonts, bitmaps): deleted with DeleteObject when the owner goes.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace forms {

struct GdiObjectDeleter {
    void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};

template <typename Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

using OwnedFont = GdiObject<HFONT>;
using OwnedBitmap = GdiObject<HBITMAP>;

} // namespace forms
