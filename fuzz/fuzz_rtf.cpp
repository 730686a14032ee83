// The RTF reader: templates of the data folder and files the user chooses;
// what it reads is written into a report window, whose compact tables must
// read as the real tables it prints and as a window of Qt's own tables reads.
#include "FuzzSupport.h"

#include "platform/richtext/RichTextWindow.h"
#include "platform/richtext/RtfReader.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QGuiApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::Bytes(data, size);
    const RichText::Document document = RichText::ReadRtf(input);
    try {
        (void)RichText::ReadWholeRtf(input);
    } catch (const RunTimeError& error) {
        if (error.Description().empty()) fuzz::Finding("a refused RTF text without a reason");
    }
    RichText::RichTextWindow window;
    QTextDocument qtDocument;
    RichText::RichTextWindow qtTables(&qtDocument, RichText::TableStore::Document);
    for (RichText::RichTextWindow* w : {&window, &qtTables}) {
        w->InsertText("Before\r\n");
        w->Insert(document);
        w->InsertText("After");
    }
    const std::unique_ptr<QTextDocument> real = window.RealDocument();
    if (window.PlainText() != real->toPlainText()) fuzz::Finding("a report window whose text is not what it prints");
    if (window.PlainText() != qtDocument.toPlainText()) fuzz::Finding("compact tables that read unlike Qt's tables");
    if (!(window.Snapshot() == qtTables.Snapshot())) fuzz::Finding("compact tables whose RTF is unlike Qt's tables'");
    return 0;
}
