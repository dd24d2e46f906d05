#pragma once
// The text of the /? box: the switches and the exit codes.
#include <string>

std::string HelpText();
