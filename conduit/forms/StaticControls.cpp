/*
 * Creates the windows of the display-only controls and fits size and painting to what they show.
 * Each CreateWindowIn makes a STATIC child through CreateChild and, where needed, adjusts it
 * afterwards: a label can grow to its measured text, and a picture takes its bitmap's size. A
 * bevel's window has no content of its own; Draw paints it from the owner-draw item.
 */
#include "StaticControls.h"

#include "CodeModule.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace forms {
namespace {

// A window's device context with a font selected, for measuring text.
class MeasuringContext {
public:
    // Members are initialised in declaration order, so dc_ must stay declared before previous_,
    // whose initialiser selects the font into it.
    MeasuringContext(HWND window, HFONT font)
        : window_(window), dc_(GetDC(window)), previous_(SelectObject(dc_, font)) {}
    ~MeasuringContext() {
        // The earlier font goes back first, so the caller's font is no longer selected in the
        // context when it is released.
        SelectObject(dc_, previous_);
        ReleaseDC(window_, dc_);
    }
    MeasuringContext(const MeasuringContext&) = delete;
    MeasuringContext& operator=(const MeasuringContext&) = delete;

    SIZE Extent(const std::string& text) const {
        // DT_CALCRECT draws nothing and only sizes the rectangle; starting from zero, right and
        // bottom are the width and height. DT_NOPREFIX matches the label's SS_NOPREFIX, so an
        // ampersand is measured as a character.
        RECT bounds{};
        DrawTextA(dc_, text.c_str(), -1, &bounds, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        return SIZE{bounds.right, bounds.bottom};
    }

private:
    HWND window_;
    HDC dc_;
    HGDIOBJ previous_;
};

} // namespace

Label::Label(Form& owner, int id, Bounds bounds, std::string caption, LabelOptions options)
    : Control(owner, id, bounds), caption_(std::move(caption)), options_(options) {}

void Label::CreateWindowIn(HWND parent, HFONT font) {
    // WS_EX_TRANSPARENT makes Windows paint the siblings beneath before the label, so the text
    // lands on top of them.
    HWND window = CreateChild(parent, font, "STATIC", SS_LEFT | SS_NOPREFIX,
                              options_.transparent ? WS_EX_TRANSPARENT : 0, caption_.c_str());
    if (options_.growToText) {
        const SIZE text = MeasuringContext(window, font).Extent(caption_);
        // Each dimension only grows: a 100 by 13 place with text of 120 by 11 becomes 120 by 13.
        if (text.cx > Place().width || text.cy > Place().height) {
            SetWindowPos(window, nullptr, 0, 0, std::max<int>(text.cx, Place().width),
                         std::max<int>(text.cy, Place().height),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

HBRUSH Label::StaticColours(HDC dc) {
    if (!options_.transparent) {
        return Control::StaticColours(dc);
    }
    // The null brush leaves the background unpainted, and the transparent mode keeps the text from
    // filling the cells behind its letters. A stock brush needs no deletion.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkMode(dc, TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

Bevel::Bevel(Form& owner, int id, Bounds bounds) : Control(owner, id, bounds) {}

void Bevel::CreateWindowIn(HWND parent, HFONT font) {
    CreateChild(parent, font, "STATIC", SS_OWNERDRAW, WS_EX_TRANSPARENT, "");
}

void Bevel::Draw(const DRAWITEMSTRUCT& item) {
    RECT line = item.rcItem;
    line.bottom = line.top + 1;
    FillRect(item.hDC, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    OffsetRect(&line, 0, 1);
    // A control one pixel high has room for the shadow line only, so the highlight is skipped.
    if (line.bottom <= item.rcItem.bottom) {
        FillRect(item.hDC, &line, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    }
}

Picture::Picture(Form& owner, int id, Bounds bounds, const char* bitmapResource)
    : Control(owner, id, bounds), resource_(bitmapResource) {}

void Picture::CreateWindowIn(HWND parent, HFONT font) {
    // A DIB section keeps the resource's own colour depth on every display.
    bitmap_.reset(static_cast<HBITMAP>(
        LoadImageA(CodeModule(), resource_, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    // Failing here, before CreateChild, means no child window is made for a bitmap that did not
    // load.
    if (!bitmap_) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "bitmap resource of a picture");
    }
    HWND window = CreateChild(parent, font, "STATIC", SS_BITMAP, 0, "");
    // The control is only given the handle; bitmap_ keeps ownership until WindowDestroyed releases
    // it.
    SendMessageA(window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap_.get()));
    BITMAP size{};
    GetObjectA(bitmap_.get(), sizeof size, &size);
    SetWindowPos(window, nullptr, 0, 0, size.bmWidth, size.bmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace forms
