// Controls that only show something: labels, bevel lines and pictures.
#pragma once

#include "control.h"
#include "gdi_object.h"

#include <string>

namespace forms {

// A line of text. A transparent label draws only its text, over whatever lies beneath it (such as
// a picture); it must then come later in the form order than what it covers.
class Label : public Control {
public:
    Label(Form& owner, int id, Bounds bounds, std::string caption, bool transparent = false);

    const std::string& Caption() const { return caption_; }
    bool Transparent() const { return transparent_; }

private:
    void CreateWindowIn(HWND parent, HFONT font) override;
    HBRUSH StaticColours(HDC dc) override;

    std::string caption_;
    bool transparent_;
};

// A horizontal bevel line, lowered: a shadow line with a highlight line below it, across the
// control's width. Drawn by the form layer itself, so it keeps its exact size everywhere (Windows'
// own etched static changes its frame on some systems).
class Bevel : public Control {
public:
    Bevel(Form& owner, int id, Bounds bounds);

private:
    void CreateWindowIn(HWND parent, HFONT font) override;
    void Draw(const DRAWITEMSTRUCT& item) override;
};

// A picture from a bitmap resource of the module that holds this code. The control takes the
// size of the bitmap.
class Picture : public Control {
public:
    Picture(Form& owner, int id, Bounds bounds, const char* bitmapResource);

    const char* BitmapResource() const { return resource_; }

private:
    void CreateWindowIn(HWND parent, HFONT font) override;
    void WindowDestroyed() override { bitmap_.reset(); }

    const char* resource_;
    OwnedBitmap bitmap_; // loaded only while the window exists
};

} // namespace forms
