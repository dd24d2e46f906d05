#pragma once
// Enumerations shared by the picture controls (one byte each, in this order).
#include <cstdint>

enum TVxButtonLayout : std::uint8_t { blImage, blDownImage };
enum TVxButtonStyle : std::uint8_t { bsDefault, bsFlat, bsNoFrame };

// The visual state of a picture control: which picture it shows. Each control
// keeps it privately and exposes it read-only (VisualState) for checks.
enum TVxButtonState : std::uint8_t {
    stNormal,    // idle, mouse elsewhere
    stPressed,   // left button pressed on it, or latched down
    stOver,      // mouse over it
    stDisabled,  // control disabled
};
