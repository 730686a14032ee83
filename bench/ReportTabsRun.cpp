/*
 * Writes main-window report tabs into rich-text windows the way the window does, so the benchmarks
 * and the text dump can run them; BuildReportTab writes into the current plan, which must exist
 * first. ShownReport pairs its own document with a compact-table window and an image.
 * ShowReportTab sets the width, writes, lays out and paints that document. ViewedReport shows a
 * real ReportView with the window attached. ViewReportTab writes into it and renders the viewport
 * into the image.
 */
#include "ReportTabsRun.h"

#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "platform/richtext/RichTextWindow.h"
#include "reports/RichTextRoutines.h"
#include "ui/main/ReportTabs.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTextOption>

#include <cctype>
#include <stdexcept>

namespace bench {

void BuildReportTab(int tab, RichText::RichTextWindow& window, bool printMode) {
    // Special Conditions has no builder call: the window is cleared and the first template's RTF
    // file is inserted.
    if (tab == ReportTabs::kSpecialConditions) {
        Globals::ClearTEWindow(window);
        const auto& first = ReportTabs::SpecialConditions().front();
        Globals::TEInsertRtfFile(window, Globals::DataFilePath(first.templateFile));
        return;
    }
    ReportTabs::DefaultBuilder(tab)(*Globals::g_curPlan, window, printMode);
}

ShownReport::ShownReport(int width, int height) : screen(width, height, QImage::Format_RGB32) {
    // As a text view sets up its document.
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    window = std::make_unique<RichText::RichTextWindow>(&document, RichText::TableStore::Compact);
}

ShownReport::~ShownReport() = default;

void ShowReportTab(int tab, ShownReport& shown) {
    // The view's width is known before the report is written, as in a shown tab.
    shown.document.setTextWidth(shown.screen.width());
    BuildReportTab(tab, *shown.window);
    // The call is made for its layout work, and its result is discarded.
    shown.document.documentLayout()->documentSize();
    shown.screen.fill(Qt::white);
    QPainter painter(&shown.screen);
    shown.document.drawContents(&painter, QRectF(shown.screen.rect()));
}

ViewedReport::ViewedReport(int width, int height) : screen(width, height, QImage::Format_RGB32) {
    screen.fill(Qt::white);  // its pages are touched now, as a backing store's are
    view.resize(width, height);
    window = std::make_unique<RichText::RichTextWindow>(view.document(), RichText::TableStore::Compact);
    view.SetWindow(window.get());
    view.show();
    // Lets the newly shown view process its pending events before any report is written.
    QCoreApplication::processEvents();
}

ViewedReport::~ViewedReport() = default;

void ViewReportTab(int tab, ViewedReport& viewed) {
    BuildReportTab(tab, *viewed.window);
    if (viewed.screen.isNull()) throw std::runtime_error("no image to paint the report view into");
    viewed.view.viewport()->render(&viewed.screen);
}

std::string ReportTabCaption(int tab) { return ReportTabs::Info(tab).caption; }

std::string ReportTabCaseName(int tab) {
    std::string name;
    for (const char c : ReportTabCaption(tab)) {
        // Casting to unsigned char keeps isalnum defined for bytes above 127. "Balance Sheet"
        // becomes "BalanceSheet".
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    }
    return name;
}

}  // namespace bench
