/*
 * Gives the editor-dialog tests a fixture that opens the notebook over the sample data, keeps the
 * dialog under test in m_window, and reaches its controls by object name. The text helpers read or
 * set line edits, plain-text edits and combo boxes, and the list helpers read rows or set the
 * current row without a click. ShowActive, ClickRow, PressMnemonic and ClickButton send real mouse
 * and key events, and these need the window shown and active first. Derived fixtures create
 * m_window in their own Open, and TearDown destroys it before the notebook.
 */
#pragma once

#include "support/ModelFixture.h"

#include "core/SharedState.h"
#include "refdata/NoteBook.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The cancel question is compared by its exact text, spacing included.
inline constexpr const char* kCancelQuestion =
    "This will undo any changes you have made on this screen.Are you sure you want to cancel?";

// A dialog of the editors driven by its controls' object names, over a copy
// of the sample data folder with the notebook open.
template <class Window>
class EditorDialogTest : public testsupport::ModelTest {
protected:
    // The notebook is opened only after ModelTest::SetUp, so it is read from the copied sample
    // folder.
    void SetUp() override {
        ModelTest::SetUp();
        Globals::InitGlobalNoteBook();
    }
    // The window is destroyed before the notebook because a dialog may be built on it, as
    // frmAppNoteEdit is. ModelTest::TearDown runs last.
    void TearDown() override {
        m_window.reset();
        Globals::g_noteBook.reset();
        ModelTest::TearDown();
    }

    template <class T>
    T* Find(const char* name) const {
        // m_window's type depends on Window, so findChild needs the template keyword. A missing
        // widget records a failure that names it, and null is returned.
        T* widget = m_window->template findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    std::string TextOf(const char* name) const {
        // A name is tried as a line edit first, then as a plain-text edit, and last as a combo
        // box.
        if (auto* edit = m_window->template findChild<QLineEdit*>(name)) return edit->text().toStdString();
        if (auto* plain = m_window->template findChild<QPlainTextEdit*>(name)) {
            return plain->toPlainText().toStdString();
        }
        return Find<QComboBox>(name)->currentText().toStdString();
    }
    void Type(const char* name, const std::string& text) const {
        if (auto* plain = m_window->template findChild<QPlainTextEdit*>(name)) {
            plain->setPlainText(QString::fromStdString(text));
            return;
        }
        Find<QLineEdit>(name)->setText(QString::fromStdString(text));
    }
    void Click(const char* button) const { Find<QPushButton>(button)->click(); }
    // ASSERT_GE returns only from this helper when the text is missing, so the test goes on with
    // the combo box unchanged.
    void Choose(const char* combo, const std::string& text) const {
        QComboBox* box = Find<QComboBox>(combo);
        const int index = box->findText(QString::fromStdString(text));
        ASSERT_GE(index, 0) << text;
        box->setCurrentIndex(index);
    }
    void Select(const char* list, int row) const { Find<QListWidget>(list)->setCurrentRow(row); }
    std::vector<std::string> Rows(const char* list) const {
        std::vector<std::string> rows;
        const QListWidget& widget = *Find<QListWidget>(list);
        for (int i = 0; i < widget.count(); ++i) rows.push_back(widget.item(i)->text().toStdString());
        return rows;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& shown : m_dialogs.shown) texts.push_back(shown.text);
        return texts;
    }
    // Shows the window and makes it active, for real clicks and keys.
    void ShowActive() const {
        m_window->show();
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // A real click on a row of a list.
    void ClickRow(const char* list, int row) const {
        QListWidget* widget = Find<QListWidget>(list);
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier,
                          widget->visualItemRect(widget->item(row)).center());
    }
    // Alt and the key; a button's mnemonic clicks it after a short animation.
    void PressMnemonic(Qt::Key key) const {
        QTest::keyClick(m_window.get(), key, Qt::AltModifier);
        QTest::qWait(200);
    }
    void ClickButton(const char* button) const { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }

    // Each derived fixture's Open creates the window and TearDown resets it.
    std::unique_ptr<Window> m_window;
};
