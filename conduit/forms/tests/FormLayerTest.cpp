// Behaviour of the form layer itself, on a small form of its own.
#include "FormDriver.h"
#include "forms/ButtonControls.h"
#include "forms/CodeModule.h"
#include "forms/Form.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <type_traits>

using formdriver::DialogDriver;
using formdriver::DialogWatcher;

namespace {

constexpr const char* kCaption = "Form layer test";
enum : int { kOk = 1, kCancel = 2, kApply = 10, kOption = 11 };

// Tab stops run OK, Cancel, Apply, Option, and the tests below count their Tab presses by that
// order.
class SmallForm : public forms::Form {
public:
    SmallForm() : Form(kCaption, 200, 80) {
        ok.SetTabOrder(0);
        cancel.SetTabOrder(1);
        apply.SetTabOrder(2);
        option.SetTabOrder(3);
        cancel.result = forms::ModalResult::Cancel;
        ok.result = forms::ModalResult::OK;
        SetDefaultButton(&ok);
        SetCancelButton(&cancel);
        // Runs on the thread inside ShowModal; the tests read the count only after that call
        // returned, so a plain int is enough.
        apply.onClick = [this](forms::Control&) { ++applied; };
    }

    forms::PushButton ok{*this, kOk, {10, 10, 80, 22}, "OK"};
    forms::PushButton cancel{*this, kCancel, {100, 10, 80, 22}, "Cancel"};
    forms::PushButton apply{*this, kApply, {10, 40, 80, 22}, "Apply"};
    forms::CheckBox option{*this, kOption, {100, 40, 80, 17}, "Option"};
    int applied = 0;
};

// The watcher has to exist before ShowModal, which blocks until the dialog closes. Finish joins
// the watcher thread before its plain bool results are read.
forms::ModalResult ShowWith(SmallForm& form, std::function<void(DialogDriver&)> script) {
    DialogWatcher watcher(std::move(script), kCaption);
    const forms::ModalResult result = form.ShowModal();
    watcher.Finish();
    EXPECT_TRUE(watcher.Found());
    EXPECT_FALSE(watcher.LeftOpen());
    return result;
}

bool FormClassRegistered() {
    WNDCLASSEXA info{};
    info.cbSize = sizeof info;
    return GetClassInfoExA(forms::CodeModule(), forms::Form::kWindowClass, &info) != FALSE;
}

// A form may be constructed while a DLL loads: nothing of Windows' is made before ShowModal, and
// nothing stays behind it (a class left registered would outlive an unloaded DLL).
TEST(FormLayer, WindowAndClassExistOnlyWhileShown) {
    SmallForm form;
    EXPECT_EQ(form.Handle(), nullptr);
    EXPECT_FALSE(FormClassRegistered());
    ShowWith(form, [](DialogDriver& dialog) {
        // Window classes belong to the process, not to a thread, so the watcher thread can ask for
        // one the showing thread registered.
        EXPECT_TRUE(FormClassRegistered());
        dialog.Click(kOk);
    });
    EXPECT_EQ(form.Handle(), nullptr);
    EXPECT_FALSE(FormClassRegistered());
}

TEST(FormLayer, EnterPressesTheFocusedButtonAndTheDefaultFrameFollows) {
    SmallForm form;
    const auto result = ShowWith(form, [](DialogDriver& dialog) {
        // Button types are numbers in the low bits of the style, not separate flags, so the type
        // is masked out and compared whole.
        auto isDefault = [&](int id) {
            return (dialog.View(id).style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        };
        ASSERT_TRUE(dialog.WaitForFocus(kOk));
        EXPECT_TRUE(isDefault(kOk));
        dialog.PressKey(VK_TAB);
        dialog.PressKey(VK_TAB);
        ASSERT_TRUE(dialog.WaitForFocus(kApply));
        EXPECT_TRUE(isDefault(kApply));
        EXPECT_FALSE(isDefault(kOk));
        // PressKey returns only after the dialog handled the key, so the open check that follows
        // cannot run too early. The Enter must reach Apply, not OK, which the final count of 1
        // confirms.
        ASSERT_TRUE(dialog.PressKey(VK_RETURN));
        ASSERT_TRUE(dialog.IsOpen()); // Apply has no modal result
        // On a control that is no push button, the default button shows the frame again.
        dialog.PressKey(VK_TAB);
        ASSERT_TRUE(dialog.WaitForFocus(kOption));
        EXPECT_TRUE(isDefault(kOk));
        EXPECT_FALSE(isDefault(kApply));
        dialog.PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(result, forms::ModalResult::Cancel);
    EXPECT_EQ(form.applied, 1);
}

TEST(FormLayer, EnterDoesNothingWhileTheDefaultButtonIsDisabled) {
    SmallForm form;
    // With OK out of the tab order, focus starts on Cancel and two Tabs lead over Apply to Option.
    // Enter on a check box then falls to the default button, which is disabled.
    form.ok.SetEnabled(false);
    const auto result = ShowWith(form, [](DialogDriver& dialog) {
        ASSERT_TRUE(dialog.WaitForFocus(kCancel)); // the first control that can take the focus
        dialog.PressKey(VK_TAB);
        dialog.PressKey(VK_TAB);
        ASSERT_TRUE(dialog.WaitForFocus(kOption));
        ASSERT_TRUE(dialog.PressKey(VK_RETURN));
        ASSERT_TRUE(dialog.IsOpen());
        dialog.PressCloseBox();
    });
    EXPECT_EQ(result, forms::ModalResult::Cancel);
    EXPECT_EQ(form.applied, 0);
}

TEST(FormLayer, OtherWindowsOfTheThreadAreDisabledWhileShown) {
    struct WindowDestroyer {
        void operator()(HWND window) const { DestroyWindow(window); }
    };
    // The owner destroys the host even when an ASSERT leaves the test early, and does so on the
    // creating thread, as DestroyWindow requires. Being declared before the form, it also outlives
    // it.
    const std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer> hostWindow(
        CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                        nullptr, nullptr, GetModuleHandleA(nullptr), nullptr));
    HWND host = hostWindow.get();
    ASSERT_NE(host, nullptr);
    // Makes the host this thread's active window before the form is shown; the script expects it
    // as the dialog's owner.
    SetActiveWindow(host);
    SmallForm form;
    ShowWith(form, [&](DialogDriver& dialog) {
        EXPECT_FALSE(IsWindowEnabled(host));
        EXPECT_EQ(GetWindow(dialog.Window(), GW_OWNER), host);
        dialog.Click(kOk);
    });
    EXPECT_TRUE(IsWindowEnabled(host));
}

TEST(FormLayer, HandlerExceptionLeavesShowModalOnceTheWindowIsGone) {
    SmallForm form;
    form.apply.onClick = [](forms::Control&) { throw std::runtime_error("handler failed"); };
    // Set up by hand instead of through ShowWith, where the exception would skip the Finish call
    // and the checks after ShowModal. Here EXPECT_THROW catches it first.
    DialogWatcher watcher([](DialogDriver& dialog) { dialog.Click(kApply); }, kCaption);
    EXPECT_THROW(form.ShowModal(), std::runtime_error);
    watcher.Finish();
    EXPECT_TRUE(watcher.Found());
    EXPECT_EQ(form.Handle(), nullptr);
    // The form can be shown again.
    EXPECT_EQ(ShowWith(form, [](DialogDriver& dialog) { dialog.Click(kOk); }),
              forms::ModalResult::OK);
}

TEST(FormLayer, QuitMessageCancelsAndIsPostedAgain) {
    SmallForm form;
    // Taken outside the script, which runs on the watcher thread and would get that thread's ID
    // instead.
    const DWORD thread = GetCurrentThreadId();
    // The script closes nothing itself: the quit message alone has to end ShowModal, or ShowWith
    // reports the dialog as left open.
    const auto result =
        ShowWith(form, [&](DialogDriver&) { PostThreadMessageA(thread, WM_QUIT, 7, 0); });
    EXPECT_EQ(result, forms::ModalResult::Cancel);
    MSG message{};
    // Removing the message also keeps it from ending the message loop of a later test on this
    // thread. The 7 shows that the exit code survived the reposting.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
}

} // namespace
