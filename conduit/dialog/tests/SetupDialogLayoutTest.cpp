// The settings dialog's window and control table as Windows shows them.
#include "FormDriver.h"
#include "dialog/uConduit_Setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>

using formdriver::ControlView;
using formdriver::DialogDriver;
using formdriver::DialogWatcher;

namespace {

// What one row of the control table looks like on the screen.
struct ControlRow {
    SetupControl control;
    const char* windowClass;
    DWORD kind; // the style bits that make the control's kind
    // Selects the style bits to compare with kind, so unrelated bits such as visibility do not
    // matter. The combo rows use 3, which covers CBS_DROPDOWN (2) and CBS_DROPDOWNLIST (3).
    DWORD kindMask;
    int left, top, width, height;
    // The expected window text. For a combo box it is the selected or entered value; an empty text
    // also leaves the row out of the font check.
    const char* text;
    bool growsToText = false; // a label that widens where its text needs more room
};

// Positions and sizes are in pixels. The picture covers 9 to 114 across and 5 to 155 down, so the
// title at 11, 10 and the line at 8, 25 overlap it, which is why their window order is tested
// separately.
const ControlRow kControlTable[] = {
    {SetupControl::IAbout, "Static", SS_BITMAP, SS_TYPEMASK, 9, 5, 105, 150, ""},
    {SetupControl::lCard, "Static", SS_LEFT, SS_TYPEMASK, 136, 67, 71, 13, "Extension card", true},
    {SetupControl::lDestination, "Static", SS_LEFT, SS_TYPEMASK, 136, 115, 108, 13,
     "Install to this directory", true},
    {SetupControl::lTitle, "Static", SS_LEFT, SS_TYPEMASK, 11, 10, 297, 13,
     "HotSync Action for Slatefeed"},
    {SetupControl::bLine, "Static", SS_OWNERDRAW, SS_TYPEMASK, 8, 25, 313, 2, ""},
    {SetupControl::bCancel, "Button", BS_PUSHBUTTON, BS_TYPEMASK, 329, 32, 87, 22, "Cancel"},
    {SetupControl::bOK, "Button", BS_DEFPUSHBUTTON, BS_TYPEMASK, 329, 8, 87, 22, "OK"},
    {SetupControl::cbInstall, "Button", BS_AUTOCHECKBOX, BS_TYPEMASK, 136, 39, 181, 17,
     "Install to card"},
    {SetupControl::cbCard, "ComboBox", CBS_DROPDOWNLIST, 3, 136, 83, 187, 21, "SD card"},
    {SetupControl::cbDestination, "ComboBox", CBS_DROPDOWN, 3, 136, 131, 187, 21, "/Palm/Launcher"},
};

// The dialog as the settings handler shows it for a user with one card slot.
class SetupDialogLayout : public testing::Test {
protected:
    void SetUp() override {
        // The table's text for cbCard depends on this slot's name.
        form.Slots = {TSlot{1, kMediaTypeSdig, "SD card"}};
        // Enables Cancel, which the Tab order test needs as a stop.
        form.SettingsExisted = true;
        form.FillControls();
    }

    // Shows the dialog, runs the script on it and closes it with the close box.
    void Inspect(std::function<void(DialogDriver&)> script) {
        DialogWatcher watcher(
            [&](DialogDriver& dialog) {
                // An ASSERT that fails inside the script returns only to this wrapper, so the
                // close box is still pressed and ShowModal can return.
                script(dialog);
                dialog.PressCloseBox();
            },
            kSetupDialogCaption);
        EXPECT_EQ(form.ShowModal(), forms::ModalResult::Cancel);
        watcher.Finish();
        EXPECT_TRUE(watcher.Found());
        EXPECT_FALSE(watcher.LeftOpen());
    }

    TfConduit_Setup form;
};

// Lets a unique_ptr delete the device context when its scope ends, also when a failed ASSERT
// leaves the function early.
struct MemoryDcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

// The room the text takes in the window's font.
SIZE TextExtent(HWND window, const std::string& text) {
    MemoryDc dc(CreateCompatibleDC(nullptr));
    // The font has to be selected before measuring, or the text would be measured in the context's
    // default font. The handle still belongs to the window, so it is not deleted here.
    SelectObject(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0)));
    RECT bounds{};
    // DT_CALCRECT only computes the rectangle and draws nothing. As it starts at 0, 0, its right
    // and bottom edges are the width and height. DT_NOPREFIX measures an ampersand as a character.
    DrawTextA(dc.get(), text.c_str(), -1, &bounds, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return SIZE{bounds.right, bounds.bottom};
}

// Reads the description of the window's font. A window without a font of its own returns a null
// handle; the structure then stays zeroed and its empty face name fails the comparison.
LOGFONTA FontOf(HWND window) {
    LOGFONTA font{};
    auto handle = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    GetObjectA(handle, sizeof font, &font);
    return font;
}

TEST_F(SetupDialogLayout, WindowIsAFixedCentredDialogOfTheGivenClientSize) {
    Inspect([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Caption(), "Slatefeed Conduit");
        const SIZE client = dialog.ClientSize();
        EXPECT_EQ(client.cx, 423);
        EXPECT_EQ(client.cy, 168);

        const auto style = static_cast<DWORD>(GetWindowLongA(dialog.Window(), GWL_STYLE));
        const auto exStyle = static_cast<DWORD>(GetWindowLongA(dialog.Window(), GWL_EXSTYLE));
        EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), DWORD(WS_CAPTION | WS_SYSMENU));
        // None of these bits may be set: a sizing border or a maximize box would let the user
        // resize the window.
        EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_CHILD), 0u);
        EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME);

        RECT window{};
        GetWindowRect(dialog.Window(), &window);
        MONITORINFO monitor{};
        // Windows requires the size to be set before the call.
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& area = monitor.rcWork;
        // The margins on both sides may differ by one pixel, as an odd remainder cannot be halved:
        // 595 spare pixels split into 297 and 298. The work area is used, so the taskbar does not
        // count.
        EXPECT_LE(std::abs((window.left - area.left) - (area.right - window.right)), 1);
        EXPECT_LE(std::abs((window.top - area.top) - (area.bottom - window.bottom)), 1);

        // Stock objects keep the same handle, so comparing handles is enough to identify the
        // brush.
        EXPECT_EQ(GetClassLongPtrA(dialog.Window(), GCLP_HBRBACKGROUND),
                  reinterpret_cast<ULONG_PTR>(GetStockObject(WHITE_BRUSH)));
    });
}

TEST_F(SetupDialogLayout, EveryTextUsesTahomaElevenPixelsHigh) {
    Inspect([](DialogDriver& dialog) {
        EXPECT_STREQ(FontOf(dialog.Window()).lfFaceName, "Tahoma");
        for (const ControlRow& row : kControlTable) {
            if (*row.text) {
                const LOGFONTA font = FontOf(dialog.Control(row.control));
                EXPECT_STREQ(font.lfFaceName, "Tahoma") << ControlId(row.control);
                // A negative height sets the character height in pixels without the internal
                // leading; a positive 11 would give smaller letters.
                EXPECT_EQ(font.lfHeight, -11) << ControlId(row.control);
            }
        }
    });
}

TEST_F(SetupDialogLayout, ControlsHaveTheirKindPlaceSizeAndText) {
    Inspect([](DialogDriver& dialog) {
        for (const ControlRow& row : kControlTable) {
            // Adds the control's ID to every failure in this round of the loop, since the checks
            // themselves do not name the row.
            SCOPED_TRACE(ControlId(row.control));
            const ControlView view = dialog.View(row.control);
            ASSERT_TRUE(view.exists);
            EXPECT_TRUE(view.visible);
            // Window class names are not case-sensitive in Windows, so the spelling may differ.
            EXPECT_STRCASEEQ(view.windowClass.c_str(), row.windowClass);
            EXPECT_EQ(view.style & row.kindMask, row.kind);
            EXPECT_EQ(view.Left(), row.left);
            EXPECT_EQ(view.Top(), row.top);
            int width = row.width;
            int height = row.height;
            if (row.growsToText) {
                // The table's size holds for Tahoma as Windows draws it; other fonts may need more.
                const SIZE text = TextExtent(dialog.Control(row.control), row.text);
                // The label must be as wide as the larger of the two: with 71 in the table, a text
                // measuring 80 expects 80 and one measuring 60 still expects 71.
                width = std::max<int>(width, text.cx);
                height = std::max<int>(height, text.cy);
            }
            EXPECT_EQ(view.Width(), width);
            EXPECT_EQ(view.Height(), height);
            EXPECT_EQ(view.text, row.text);
        }
        // The order matters, because the suggestions are picked by position.
        EXPECT_EQ(
            dialog.View(SetupControl::cbDestination).items,
            (std::vector<std::string>{"/Palm/Programs/Plucker", "/Palm/Launcher", "/Palm/eBooks"}));
    });
}

TEST_F(SetupDialogLayout, PictureIsTheLogoIn24BitColour) {
    Inspect([](DialogDriver& dialog) {
        auto bitmap = reinterpret_cast<HBITMAP>(
            SendMessageA(dialog.Control(SetupControl::IAbout), STM_GETIMAGE, IMAGE_BITMAP, 0));
        ASSERT_NE(bitmap, nullptr);
        DIBSECTION dib{};
        // GetObject fills a whole DIBSECTION only for a bitmap that is one; for a device-dependent
        // bitmap it returns a smaller size. This must hold before the header's colour depth can be
        // read below.
        ASSERT_EQ(GetObjectA(bitmap, sizeof dib, &dib), int(sizeof dib));
        EXPECT_EQ(dib.dsBm.bmWidth, 105);
        EXPECT_EQ(dib.dsBm.bmHeight, 150);
        EXPECT_EQ(dib.dsBmih.biBitCount, 24);
    });
}

// The title is painted after the picture it lies on, and only its text: it sits above the
// picture in the window order and is transparent. The bevel line lies above the picture too.
TEST_F(SetupDialogLayout, TitleAndLineLieTransparentlyOverThePicture) {
    Inspect([](DialogDriver& dialog) {
        // Walks down the window order from the upper control. Meeting the lower one proves the
        // order; reaching the end without it means it lies above or is no sibling.
        auto above = [&](SetupControl upper, SetupControl lower) {
            for (HWND w = GetWindow(dialog.Control(upper), GW_HWNDNEXT); w;
                 w = GetWindow(w, GW_HWNDNEXT)) {
                if (w == dialog.Control(lower)) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(above(SetupControl::lTitle, SetupControl::IAbout));
        EXPECT_TRUE(above(SetupControl::bLine, SetupControl::IAbout));
        EXPECT_TRUE(dialog.View(SetupControl::lTitle).exStyle & WS_EX_TRANSPARENT);

        // The colours the dialog gives the title: no background, text drawn transparently.
        MemoryDc memory(CreateCompatibleDC(nullptr));
        HDC dc = memory.get();
        // Sends the message a static control sends its parent before painting. The dialog answers
        // with the background brush and sets the text attributes in the given context, so both can
        // be checked without reading pixels.
        const LRESULT brush =
            SendMessageA(dialog.Window(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                         reinterpret_cast<LPARAM>(dialog.Control(SetupControl::lTitle)));
        EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH)));
        EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
        // An ordinary label gets the white background.
        SetBkMode(dc, OPAQUE);
        EXPECT_EQ(SendMessageA(dialog.Window(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                               reinterpret_cast<LPARAM>(dialog.Control(SetupControl::lCard))),
                  reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)));
        // The text's own background is painted in this colour, so it has to match the white brush
        // or the label would show a coloured box.
        EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    });
}

TEST_F(SetupDialogLayout, TabVisitsOkCancelCardDirectoryAndSkipsTheCheckBox) {
    Inspect([](DialogDriver& dialog) {
        EXPECT_FALSE(dialog.View(SetupControl::cbInstall).style & WS_TABSTOP);
        // The round starts from OK, so the focus must have arrived there before the first Tab.
        ASSERT_TRUE(dialog.WaitForFocus(SetupControl::bOK));
        // The fourth Tab has to come back to OK, which shows that the check box is not visited
        // between the directory field and the start.
        for (SetupControl next : {SetupControl::bCancel, SetupControl::cbCard,
                                  SetupControl::cbDestination, SetupControl::bOK}) {
            dialog.PressKey(VK_TAB);
            EXPECT_TRUE(dialog.WaitForFocus(next)) << ControlId(next);
        }
    });
}

} // namespace
