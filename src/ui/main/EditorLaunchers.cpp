#include "EditorLaunchers.h"

#include "frmFarmEdit.h"
#include "plan/CurrentPlan.h"
#include "ui/editors/frmNutrientEdit.h"

namespace EditorLaunchers {

Launcher DefaultLauncher(Editor editor) {
    switch (editor) {
        // Each editor joins here as it is built: a function that creates
        // its window over the owner and shows it modally.
        case Editor::NutrientApps:
            return
                [](QWidget* owner) { frmNutrientEdit::ShowModal(CurrentPlan("EditorLaunchers.NutrientApps"), owner); };
        case Editor::FarmAndFields:
            return [](QWidget* owner) {
                frmFarmEdit farmEdit(CurrentPlan("EditorLaunchers.FarmAndFields"), owner);
                farmEdit.exec();
            };
        case Editor::AnimalManures:
        case Editor::Biosolids:
        case Editor::GlobalNotebook:
        case Editor::Preferences:
        case Editor::SpecialCrops:
            return {};
    }
    return {};
}

}  // namespace EditorLaunchers
