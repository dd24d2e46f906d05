#pragma once
#include <exception>
#include <string>

// The text a person is shown for an error that ended the start-up or an
// install run: a damaged package gets a plain explanation in front of the
// technical detail.
std::string UserErrorText(const std::exception& error);
