/*
 * Shows the open dialog with this command's title and filter, then passes the chosen path to
 * Globals::ImportFarmFile.
 */
#include "Version1ImportCommand.h"

#include "plan/PlanFile.h"

namespace Version1ImportCommand {

void Run(Globals::FileDialogBox& dialog) {
    if (!Globals::ShowFileDialog(dialog, kTitle, kFilter, false)) return;
    Globals::ImportFarmFile(dialog.FileName);
}

}  // namespace Version1ImportCommand
