#pragma once
// The wizard's pictures, embedded in the program as named resources, each
// made at several screen scales: NAME at 100 %, NAME_125, NAME_150 and
// NAME_200 at the others.
#include "platform/ui/PngImage.h"

// Decodes the picture resource `name` (BG_WELCOME, BTN_INSTALL_OVER ...) as
// made for `dpi`. For a scale no picture was made for, the next larger one
// is resampled to the design size at `dpi`. Safe on several threads at once.
void LoadPicture(TPNGObject& picture, const wchar_t* name, int dpi);

// The four states of a picture button, loaded from NAME_NORMAL, NAME_OVER,
// NAME_DOWN and, where there is one, NAME_DISABLED.
struct ButtonPictures {
    TPNGObject normal, over, down, disabled;
    ButtonPictures() = default;  // empty, to be loaded one by one
    ButtonPictures(const wchar_t* baseName, int dpi);
};

// Checks, without decoding, that every embedded picture is a whole PNG (its
// signature, then chunks whose checksums hold, up to the last one): a
// damaged program is refused even by a run that never shows a picture.
// EPNGError names the first damaged picture.
void CheckEmbeddedPictures();
