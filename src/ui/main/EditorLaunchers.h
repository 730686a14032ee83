#pragma once

#include <functional>

class QWidget;

// The editors the Edit menu (and File > New) opens, each shown modally over
// the main window.
namespace EditorLaunchers {

enum class Editor {
    FarmAndFields,
    AnimalManures,
    Biosolids,
    NutrientApps,
    GlobalNotebook,
    Preferences,
    SpecialCrops,
};

// Shows the editor modally over `owner` and returns when it has closed.
using Launcher = std::function<void(QWidget* owner)>;

// How the program opens the editor; empty for an editor not built yet (the
// command then opens nothing).
Launcher DefaultLauncher(Editor editor);

}  // namespace EditorLaunchers
