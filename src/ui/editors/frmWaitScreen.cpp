/*
 * Builds a non-blocking window, one centred label under a buttonless title bar, whose ShowNow sets
 * the text from the mode and draws it before the caller's work starts.
 */
#include "frmWaitScreen.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

frmWaitScreen::frmWaitScreen(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmWaitScreen");
    setWindowTitle("Tilvar");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName("lblMessage");
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setMinimumWidth(260);
    layout->addWidget(lblMessage);
}

void frmWaitScreen::ShowNow() {
    lblMessage->setText(m_loading ? "Loading data from file..." : "Saving data to file...");
    show();
    raise();
    // Drawn now: the work that follows does not service the window.
    repaint();
    // Runs pending show and paint events without handing clicks or keys to the program.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
