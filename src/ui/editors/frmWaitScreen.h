#pragma once

#include <QDialog>

class QLabel;

// The small window without buttons shown while a plan is read from or
// written to the older farm database. Its mode is read when it is shown.
class frmWaitScreen : public QDialog {
public:
    explicit frmWaitScreen(QWidget* parent = nullptr);

    void SetModeToLoad() { m_loading = true; }
    void SetModeToSave() { m_loading = false; }
    // Shows the window without blocking and draws it at once.
    void ShowNow();

    QLabel* lblMessage = nullptr;

protected:
    // No key closes it: it goes when the work is done.
    void reject() override {}

private:
    bool m_loading = false;
};
