#pragma once

#include "U_DataWindow.h"

#include "U_PreparedReport.h"
#include "U_PrintTemplates.h"
#include "U_TextReport.h"
#include <QAbstractButton>

#include <QString>
#include <functional>
#include <vector>

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace kalvero {

// Where the template print window's output goes: the preview and the printer of each engine. The program's
// own by default; tests take the output here.
struct TWydrukOutputs {
    std::function<void(const report::TPreparedReport&)> previewGraphic;
    std::function<bool(const report::TPreparedReport&)> printGraphic;
    std::function<void(const report::TTextOutput&)> previewText;
    std::function<bool(const report::TTextOutput&)> printText;
    // Prints the fiscal receipt of a sales document; set by the print entry points.
    std::function<bool(const QString& uid)> fiscalReceipt;
};
TWydrukOutputs& WydrukOutputs();

// The template print window: prints or previews the current document of the active window through the user's
// templates (text or graphic, in the warehouse's or the default template folder), with run-time parameters,
// copies, the invoice duplicate log and printed mark and the fiscal receipt step.
class TF_Wydruk : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_Wydruk(const templates::TPrintContext& context, bool podglad, QWidget* parent = nullptr);

    bool Podglad = false;
    // The print request the window serves: whether the fiscal printer takes part.
    TReportRequest Zadanie;
    // The window's Name=Value list: the context, the window's entries and the collected parameters.
    const templates::TPrintContext& Params() const { return m_params; }

    void FirstShow();
    void SelectKind(const QString& name);
    // 0 text, 1 graphic.
    void SelectType(int type);
    bool SelectTemplate(const QString& displayName);
    void SetCopies(int copies);
    void SetParam(const QString& name, const QVariant& value);
    QWidget* ParamControl(const QString& name) const;
    void ZbierzParametry();
    // The print command (in print or preview mode, as the window was opened).
    void btnPrintClick();
    // The designer: opens the chosen template (or a new one) in the designer of the chosen type.
    void btnEdytorWzorcaClick();
    void btnRefreshClick();
    QString ChosenTemplatePath() const;
    const templates::TWydrukItem* WybranyWydruk() const;
    bool Graphic() const;

    // Tests: called with the designer once it is shown, instead of waiting for it to close.
    static void SetDesignerHook(std::function<void(class TF_EdytorWzorca&)> hook);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void kindChanged();
    void typeChanged();
    void refillTemplates();
    void rebuildParams();
    void readCopies();
    void currencyRule();
    void sizeWindow();
    void showParamsPreview();
    templates::TQueryResults openQueries();
    QVariant variable(const QString& name, const QString& copyText) const;
    void drukuj(const templates::TQueryResults& results);
    QString saveTemplate(const std::function<bool(const QString&)>& write);

    struct Param {
        templates::TParamDef def;
        QWidget* control = nullptr;
    };
    templates::TPrintContext m_params;
    std::vector<Param> m_paramList;
    QList<QPair<QString, QString>> m_templates;
    bool m_shown = false;
    QListWidget* m_listRodzaj;
    QListWidget* m_listWzorzec;
    QPushButton* m_btnEdytorWzorca;
    QPushButton* m_btnRefresh;
    QComboBox* m_listIloscKopii;
    QComboBox* m_listTypWydruku;
    QWidget* m_panParams;
    QVBoxLayout* m_paramsLayout;
    QPushButton* m_btnPrint;
    QPushButton* m_btnClose;
    QPlainTextEdit* m_paramsPreview;
};

// The entry of the print and preview commands: true when the template window took the request. `asked` is the
// request the print's start had the window fill (one left unfilled is filled here).
bool PokazOknoWydruku(bool podglad, const TReportRequest& asked = {});
// The print context of the window's filled request; empty (after a warning where one is due) when it has none.
templates::TPrintContext KontekstWydruku(const TReportRequest& request);

} // namespace kalvero
