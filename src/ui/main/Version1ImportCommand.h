#pragma once

#include "ui/common/FormHelpers.h"

// File > "Import .tvx file" of the main window.
namespace Version1ImportCommand {

inline constexpr const char* kTitle = "Select a Tilvar 1.x export file to read:";
inline constexpr const char* kFilter = "Tilvar 1.x export files (*.tvx)|*.tvx";

// Asks for a version-1 export file and imports it as the new current plan,
// saved at once beside it (Globals::ImportFarmFile). The open plan is
// replaced without a question. Nothing happens when no file was chosen;
// failures are raised.
void Run(Globals::FileDialogBox& dialog);

}  // namespace Version1ImportCommand
