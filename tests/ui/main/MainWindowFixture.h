/*
 * Shared fixture for the main-window UI tests. SetUp gives each test a temporary program folder
 * holding a copy of the sample data and a program file with a fixed timestamp, and installs a
 * recording dialog sink so message boxes are captured rather than shown. The frmTilvar window is
 * built only when a test first asks for it. TearDown unloads the window first, then resets the
 * global plan, databases, preferences, log and dialog hook so the next test starts empty.
 * RecordingPdfPrinter still writes the PDF but also keeps what each print asked for.
 */
#pragma once

#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/UserDialogs.h"
#include "plan/CurrentPlan.h"
#include "plan/Narrative.h"
#include "plan/Plan.h"
#include "platform/richtext/ReportPrinter.h"
#include "platform/richtext/RichTextWindow.h"
#include "refdata/GlossaryDbState.h"
#include "refdata/ManuresDb.h"
#include "refdata/NoteBook.h"
#include "refdata/PrefsFile.h"
#include "refdata/UserCropsFile.h"
#include "refdata/ValuesDb.h"
#include "support/TestSupport.h"
#include "ui/main/frmTilvar.h"

#include <QAction>
#include <QPageLayout>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Prints to a PDF file and records the orientation and text of each print.
class RecordingPdfPrinter final : public RichText::IReportPrinter {
public:
    explicit RecordingPdfPrinter(std::filesystem::path pdf) : m_printer(std::move(pdf)) {}
    // Each Print call appends one entry to both vectors, so index i of either refers to the i-th
    // print.
    void Print(const RichText::PrintJob& job, const QPageLayout& layout) override {
        orientations.push_back(layout.orientation());
        texts.push_back(job.PlainText().toStdString());
        m_printer.Print(job, layout);
    }
    std::vector<QPageLayout::Orientation> orientations;
    std::vector<std::string> texts;

private:
    RichText::QPrinterReportPrinter m_printer;
};

inline constexpr const char* kBuildDate = "3/9/2026";

// A program folder of its own: a program file dated kBuildDate and a copy of
// the sample data folder of the build. The window starts against it with a
// recorder in place of message boxes.
class frmTilvarTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(TILVAR_DATA_DIR, DataFolder(), std::filesystem::copy_options::recursive);
        // Removes any log copied in with the sample data, so LogLines sees only what this test's
        // run writes.
        std::filesystem::remove(DataFolder() / "Tilvar.log");
        const auto program = m_dir.Path() / "Tilvar3";
        std::ofstream(program) << "program";
        // Months count from zero, so tm_mon 2 with tm_mday 9 and tm_year 126 gives 9 March 2026,
        // matching kBuildDate. Noon and tm_isdst -1 keep a daylight-saving hour from moving the
        // date.
        std::tm local{};
        local.tm_year = 2026 - 1900;
        local.tm_mon = 2;
        local.tm_mday = 9;
        local.tm_hour = 12;
        local.tm_isdst = -1;
        const auto stamp = std::chrono::system_clock::from_time_t(std::mktime(&local));
        std::filesystem::last_write_time(program, std::chrono::file_clock::from_sys(stamp));
        UserDialogs::Install(&m_dialogs);
    }

    void TearDown() override {
        // Form_Unload runs while the globals below still exist, so the window's shutdown can use
        // them before they are reset.
        if (m_window) {
            m_window->Form_Unload();
            m_window.reset();
        }
        Globals::g_curPlan.reset();
        Globals::g_backupPlan.reset();
        Globals::g_narratives.clear();
        Globals::g_curPathAndFileName.clear();
        Globals::g_valuesDb.reset();
        Globals::g_manuresDb.reset();
        Globals::g_noteBook.reset();
        Globals::g_glossaryDb.reset();
        Globals::g_prefs.reset();
        Globals::g_userCrops.reset();
        Globals::g_logFile.CloseLogFile();
        Globals::g_logFile.ResetUserMessage();
        UserDialogs::Install(nullptr);
    }

    std::filesystem::path DataFolder() const { return m_dir.Path() / "data"; }

    frmTilvar& Window() {
        // The window takes the program folder, which SetUp has already filled by the time any test
        // first calls this.
        if (!m_window) {
            m_window = std::make_unique<frmTilvar>(m_dir.Path());
            // The modal farm editor would wait for a user; tests that open it
            // install a launcher of their own.
            m_window->SetEditorLauncher(EditorLaunchers::Editor::FarmAndFields, {});
        }
        return *m_window;
    }

    template <class T>
    T* Find(const char* name) {
        T* child = Window().findChild<T*>(name);
        // EXPECT rather than ASSERT: a missing child is reported and nullptr is returned for the
        // caller to handle, as Trigger does.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Checks that shutdown released what start-up had connected.
    static void ExpectShutDown() {
        // The databases are only checked for being disconnected when they exist. The glossary, by
        // contrast, must have been released entirely.
        if (Globals::g_valuesDb) {
            EXPECT_FALSE(Globals::g_valuesDb->IsConnected());
        }
        if (Globals::g_manuresDb) {
            EXPECT_FALSE(Globals::g_manuresDb->IsConnected());
        }
        if (Globals::g_noteBook) {
            EXPECT_FALSE(Globals::g_noteBook->IsConnected());
        }
        EXPECT_EQ(Globals::g_glossaryDb, nullptr);
        EXPECT_FALSE(Globals::g_logFile.IsOpen());
    }

    void ExpectOneStartupError(const std::string& description) {
        ASSERT_EQ(m_dialogs.shown.size(), 1u);
        EXPECT_EQ(m_dialogs.shown[0].text,
                  "There was an error on startup: " + description + ". Tilvar will shut down.");
        EXPECT_EQ(m_dialogs.shown[0].title, "Startup Error");
        EXPECT_EQ(m_dialogs.shown[0].icon, MsgIcon::Critical);
        EXPECT_TRUE(m_dialogs.asked.empty());
    }

    // Chooses the menu item of that name.
    void Trigger(const char* action) {
        QAction* item = Find<QAction>(action);
        ASSERT_NE(item, nullptr) << action;
        // QAction::trigger does nothing on a disabled action, so without this check a disabled
        // menu item would pass silently.
        ASSERT_TRUE(item->isEnabled()) << action;
        item->trigger();
    }

    std::vector<std::string> LogLines() const { return testsupport::ReadCrlfLines(DataFolder() / "Tilvar.log"); }

    // The plain text of a tab's report window.
    std::string ReportText(int tab) { return Window().ReportWindow(tab).PlainText().toStdString(); }

    testsupport::TempDir m_dir;
    testsupport::RecordingDialogs m_dialogs;
    std::unique_ptr<frmTilvar> m_window;

private:
    testsupport::DataPathScope m_dataPath;
};
