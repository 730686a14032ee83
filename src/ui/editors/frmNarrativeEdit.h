#pragma once

#include "platform/richtext/RichTextWindow.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>

class CFarm;
class CField;
class CPlan;
class CTract;
class QPushButton;
class QTextEdit;

// The rich-text narrative of the farm, a tract or a field. The text lives in
// the plan's narrative list under the id its owner holds; OK stores it there,
// giving an owner without a narrative the plan's next id. Cancel (also Esc
// and the title-bar close) asks and then leaves everything as it was.
class frmNarrativeEdit : public QDialog {
public:
    explicit frmNarrativeEdit(CPlan& plan, QWidget* parent = nullptr);
    ~frmNarrativeEdit() override;

    // The object whose narrative is edited; nullptr fails with "The farm,
    // tract, or field is not defined.".
    void Setup(CFarm* farm);
    void Setup(CTract* tract);
    void Setup(CField* field);
    void Form_Load();
    // Sets up, loads and shows the window modally over `parent`.
    template <class Owner>
    static void ShowModal(CPlan& plan, Owner* owner, QWidget* parent) {
        frmNarrativeEdit window(plan, parent);
        window.Setup(owner);
        window.Form_Load();
        window.exec();
    }

    // The report window over the editor's document.
    RichText::RichTextWindow& Window() { return *m_window; }

    QTextEdit* tocNarrativeEdit = nullptr;
    QPushButton* cmdInsertFile = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOk = nullptr;

    void reject() override;

private:
    struct Owner {
        std::function<std::int32_t()> getNarrativeId;
        std::function<void(std::int32_t)> setNarrativeId;
    };
    void SetOwner(bool given, Owner owner);
    void cmdInsertFile_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();
    void cmdOk_Click();

    CPlan& m_plan;
    Owner m_owner;
    std::unique_ptr<RichText::RichTextWindow> m_window;
};
