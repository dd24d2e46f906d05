#pragma once
// The wizard's pictures, embedded in the program as named resources.
#include "platform/ui/PngImage.h"

// Decodes the picture resource `name` (BG_WELCOME, BTN_INSTALL_OVER ...).
void LoadPicture(TPNGObject& picture, const wchar_t* name);

// The four states of a picture button, loaded from NAME_NORMAL, NAME_OVER,
// NAME_DOWN and, where there is one, NAME_DISABLED.
struct ButtonPictures {
    TPNGObject normal, over, down, disabled;
    explicit ButtonPictures(const wchar_t* baseName);
};
