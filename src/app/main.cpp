#include "core/UserDialogs.h"
#include "ui/common/QtUserDialogs.h"
#include "ui/main/frmTilvar.h"

#include <QApplication>

// Tilvar3 begins by loading its main window and ends when it is unloaded.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tilvar3");

    QtUserDialogs dialogs;
    UserDialogs::Install(&dialogs);

    int result = 1;
    {
        frmTilvar window;
        if (window.StartUp()) {
            window.show();
            result = QApplication::exec();
        }
    }
    UserDialogs::Install(nullptr);
    return result;
}
