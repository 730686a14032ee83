/*
 * Runs Corvane by installing the program's dialogs, building the window from the executable's
 * folder, and entering the event loop only when Form_Load succeeds.
 */
#include "core/UserDialogs.h"
#include "merger/CorvaneDialogs.h"
#include "merger/frmCorvane.h"

#include <QApplication>

#include <filesystem>

// Corvane begins by loading its one window and ends when it closes.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvane");

    CorvaneDialogs dialogs;
    UserDialogs::Install(&dialogs);

    // Stays 1 when loading fails.
    int result = 1;
    {
        frmCorvane window(std::filesystem::path(QApplication::applicationDirPath().toStdString()));
        if (window.Form_Load()) {
            window.show();
            result = QApplication::exec();
        }
    }
    // The inner block has already destroyed the window, so it is gone before the dialogs are
    // uninstalled.
    UserDialogs::Install(nullptr);
    return result;
}
