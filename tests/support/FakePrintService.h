#pragma once

#include "U_Globals.h"
#include "U_ReportSource.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace kalvero::test {

// Stands for the printing subsystem while it lives: records what the windows ask it to print or preview.
class FakePrintService : public IPrintService {
public:
    FakePrintService() { SetPrintService(this); }
    ~FakePrintService() override {
        if (PrintService() == this)
            SetPrintService(nullptr);
    }
    void Print(const TReportRequest& request) override {
        prints << request;
        if (onPrint)
            onPrint(request);
    }
    void PreviewNote(int idNoty) override { notes << idNoty; }
    void PreviewStocktaking(const QString& formClass, int inwId) override {
        stocktakings << QStringLiteral("%1:%2").arg(formClass).arg(inwId);
    }

    std::function<void(const TReportRequest&)> onPrint;
    QList<TReportRequest> prints;
    QList<int> notes;
    QStringList stocktakings;
};

// The request a window fills as a print's start has it fill it.
inline TReportRequest FilledRequest(const IReportSource& window) {
    return FillReportRequest(TReportRequest(), &window, QString(), G().CurrentMag);
}

} // namespace kalvero::test
