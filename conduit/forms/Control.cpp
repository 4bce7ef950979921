/*
 * Gives the child controls their common registration, window creation, enabling and colours. A
 * control joins its form on construction, gets its handle in CreateChild and loses it in Detach.
 * Its object outlives the window and can supply the state for the next one.
 */
#include "Control.h"

#include "Form.h"

#include <system_error>

namespace forms {

Control::Control(Form& owner, int id, Bounds bounds) : owner_(owner), id_(id), bounds_(bounds) {
    owner.Add(*this);
}

void Control::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (handle_) {
        EnableWindow(handle_, enabled ? TRUE : FALSE);
    }
}

HWND Control::CreateChild(HWND parent, HFONT font, const char* windowClass, DWORD style,
                          DWORD exStyle, const char* text) {
    style |= WS_CHILD | WS_VISIBLE;
    if (!enabled_) {
        style |= WS_DISABLED;
    }
    if (tabStop_) {
        style |= WS_TABSTOP;
    }
    HWND window = CreateWindowExA(
        exStyle, windowClass, text, style, bounds_.left, bounds_.top, bounds_.width, bounds_.height,
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), nullptr);
    if (!window) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "CreateWindowEx of a control");
    }
    handle_ = window;
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return window;
}

HBRUSH Control::StaticColours(HDC dc) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // Matches the returned brush, so the text does not stand in a box of another colour.
    SetBkColor(dc, RGB(255, 255, 255));
    return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

void Control::Detach() {
    // Cleared first, so WindowDestroyed already sees a control without a window. The form also
    // detaches controls that never got one.
    handle_ = nullptr;
    WindowDestroyed();
}

} // namespace forms
