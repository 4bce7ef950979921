// Controls that only show something: labels, bevel lines and pictures.
#pragma once

#include "Control.h"
#include "GdiObject.h"

#include <string>

namespace forms {

struct LabelOptions {
    // Draws only the text, over whatever lies beneath (such as a picture); the label must then come
    // later in the form order than what it covers.
    bool transparent = false;
    // Widens (and heightens) the label beyond its place when its text needs more room in the font
    // it is shown with, so the text is never cut where that font is wider than the one the form
    // was laid out with. Otherwise the label keeps exactly the place's size.
    bool growToText = true;
};

// A line of text.
class Label : public Control {
public:
    Label(Form& owner, int id, Bounds bounds, std::string caption, LabelOptions options = {});

    const std::string& Caption() const { return caption_; }
    const LabelOptions& Options() const { return options_; }

private:
    void CreateWindowIn(HWND parent, HFONT font) override;
    HBRUSH StaticColours(HDC dc) override;

    std::string caption_;
    LabelOptions options_;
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
