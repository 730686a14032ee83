#include "core/UserDialogs.h"
#include "platform/richtext/ReportPrinter.h"
#include "ui/common/PrintDialogPrinter.h"
#include "ui/dialogs/QtUserDialogs.h"
#include "ui/main/frmTilvar.h"

#include <QApplication>

// Tilvar3 begins by loading its main window and ends when it is unloaded.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tilvar3");

    QtUserDialogs dialogs;
    UserDialogs::Install(&dialogs);
    // Reports print through the desktop's print dialog.
    PrintDialogPrinter printer;
    RichText::ReportPrinting::Install(&printer);

    int result = 1;
    {
        frmTilvar window;
        if (window.StartUp()) {
            window.show();
            result = QApplication::exec();
        }
    }
    RichText::ReportPrinting::Install(nullptr);
    UserDialogs::Install(nullptr);
    return result;
}
