#include "EditorLaunchers.h"

#include "frmFarmEdit.h"
#include "plan/CurrentPlan.h"
#include "ui/editors/frmBiosolid.h"
#include "ui/editors/frmManureEdit.h"
#include "ui/editors/frmNutrientEdit.h"

namespace EditorLaunchers {

Launcher DefaultLauncher(Editor editor) {
    switch (editor) {
        // Each editor joins here as it is built: a function that creates
        // its window over the owner and shows it modally.
        case Editor::NutrientApps:
            return [](QWidget* owner) { frmNutrientEdit::ShowModal(owner); };
        case Editor::FarmAndFields:
            return [](QWidget* owner) {
                frmFarmEdit farmEdit(owner);
                farmEdit.exec();
            };
        case Editor::AnimalManures:
            // The main window has made the backup; the editor works on the current plan.
            return [](QWidget* owner) {
                frmManureEdit::ShowModal(CurrentPlan("frmTilvar.mnuEditAnimalManures_Click"), owner);
            };
        case Editor::Biosolids:
            // The main window has made the backup; the editor keeps its own copy of the biosolids.
            return
                [](QWidget* owner) { frmBiosolid::ShowModal(CurrentPlan("frmTilvar.mnuEditBiosolids_Click"), owner); };
        case Editor::GlobalNotebook:
        case Editor::Preferences:
        case Editor::SpecialCrops:
            return {};
    }
    return {};
}

}  // namespace EditorLaunchers
