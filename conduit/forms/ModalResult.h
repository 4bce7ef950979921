// How a modal form was closed.
#pragma once

#include <windows.h>

namespace forms {

// None while the form is still shown; the values match the standard button IDs.
enum class ModalResult : int { None = 0, OK = IDOK, Cancel = IDCANCEL };

} // namespace forms
