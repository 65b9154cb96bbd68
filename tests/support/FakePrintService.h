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
    void Preview(const QString& formClass, const TReportRequest& request) override {
        previews << Previewed{formClass, request};
    }
    // The forms previewed, each with the value its request names under `param`: "TR_Rozl:12".
    QStringList previewed(const QString& param) const {
        QStringList out;
        for (const Previewed& p : previews)
            out << p.formClass + QLatin1Char(':') + p.request.Params.GetValue(param).toString();
        return out;
    }

    struct Previewed {
        QString formClass;
        TReportRequest request;
    };
    std::function<void(const TReportRequest&)> onPrint;
    QList<TReportRequest> prints;
    QList<Previewed> previews;
};

// The request a window fills as a print's start has it fill it.
inline TReportRequest FilledRequest(const IReportSource& window) {
    return FillReportRequest(TReportRequest(), &window, QString(), G().CurrentMag);
}

} // namespace kalvero::test
