#pragma once

#include "U_ReportEngine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace kalvero::report {

// Control codes of Epson-compatible roll and sheet printers.
namespace Epson {
inline const QByteArray Init = QByteArrayLiteral("\x1b@");
inline const QByteArray BoldOn = QByteArrayLiteral("\x1b"
                                                   "E");
inline const QByteArray BoldOff = QByteArrayLiteral("\x1b"
                                                    "F");
inline const QByteArray CondensedOn = QByteArrayLiteral("\x0f");
inline const QByteArray CondensedOff = QByteArrayLiteral("\x12");
inline const QByteArray WideOn = QByteArrayLiteral("\x1bW1");
inline const QByteArray WideOff = QByteArrayLiteral("\x1bW0");
inline const QByteArray FormFeed = QByteArrayLiteral("\x0c");
} // namespace Epson

class TTextContext;

struct TTextBandEvent {
    class TTextBand& band;
    const TReportContext& ctx;
    bool print = true;
};

// A band of a text report: lines of fixed columns with tokens in braces:
//   {Column}            the column's value as it is
//   {Column,12}         right-aligned in 12 columns; {Column,-12} left-aligned
//   {Column,-40,Z}      left-aligned in 40 columns; a longer value goes on under it on the next lines
//   {Column,12:#,##0.00} with a display mask
//   {=Sum,12:#,##0.00}  a named sum; {#PAGE}, {#PAGES}, {#NO} (row number), {#TITLE}, {#DATE}
//   {Digits2Words(Razem),60}  a function of the layout over one argument: a column (qDane1.Razem names its
//                       dataset), @variable, =sum or a number; unknown functions print nothing
//   {B} {/B} bold, {W} {/W} wide, {C} {/C} condensed: printer codes that take no columns
//   {{ and }} print a brace.
class TTextBand {
public:
    explicit TTextBand(const QString& name = QString()) : name(name) {}
    TTextBand& line(const QString& text);
    TTextBand& lines(const QStringList& text);
    TTextBand& beforePrint(std::function<void(TTextBandEvent&)> h);

    QString name;
    QStringList text;
    std::vector<std::function<void(TTextBandEvent&)>> before;
};

struct TTextGroup {
    QString name;
    TValueFn key;
    std::unique_ptr<TTextBand> header, footer;
};

class TTextLevel {
public:
    TTextLevel(const QString& dataset, TDataLevel::Provider provider);
    TTextBand& Header(const QString& name);
    TTextBand& Detail(const QString& name);
    TTextBand& Footer(const QString& name);
    TTextGroup& Group(const QString& name, TValueFn key, const QString& headerName, const QString& footerName);
    TTextLevel& SubDetail(const QString& dataset, TDataLevel::Provider provider);

    QString dataset;
    TDataLevel::Provider provider;
    std::unique_ptr<TTextBand> header, footer;
    TTextBand detail;
    std::vector<std::unique_ptr<TTextGroup>> groups;
    std::vector<std::unique_ptr<TTextLevel>> subDetails;
};

struct TTextSum {
    QString name;
    TValueFn of;
    const TTextBand* on = nullptr;
    std::vector<const TTextBand*> resetAfter;
};

// A report of fixed-column text pages for roll and sheet printers.
class TTextLayout {
public:
    TTextLayout();
    TTextBand& Title();
    TTextBand& PageHeader();
    TTextBand& PageFooter();
    TTextBand& Summary();
    TTextLevel& Master(const QString& dataset, TDataLevel::Provider provider);
    TTextSum& Sum(const QString& name, TValueFn of, const TTextBand& on);
    // All bands by name, for templates.
    TTextBand* band(const QString& name);

    // Replaces the lines of the named bands from a template file of our own: "[Nazwa pasma]" opens a band,
    // the lines up to the next such line are its lines; "[Raport]" takes "LiniiNaStronie=", "Szerokosc=" and
    // "Wysuw=" (1 to eject the page after printing). A leading byte-order mark is skipped. False when the file cannot
    // be read or is UTF-8 rather than the code page; `error` then says why.
    bool loadTemplate(const QString& fileName, QString* error = nullptr);
    QString templateText() const;

    QString title;
    int width = 80;
    int linesPerPage = 60; // 0: a roll without pages
    bool ejectPageAfterPrint = true;
    int copies = 1;
    QString encoding = QStringLiteral("IBM852");
    QVariantMap vars;
    // The functions templates may call; false when the name is unknown.
    std::function<bool(const QString& name, const QVariant& arg, QVariant& result)> function;
    std::unique_ptr<TTextBand> titleBand, pageHeader, pageFooter, summary;
    std::unique_ptr<TTextLevel> master;
    std::vector<TTextSum> sums;
};

// The result: the pages as plain text (for the preview) and as printer bytes.
struct TTextOutput {
    QStringList pages;
    QByteArray bytes;
    int pageCount() const { return int(pages.size()); }
};

TTextOutput RenderText(TTextLayout& layout);

// Sends bytes to a raw print queue ("lp -d queue -o raw") or, without a queue, writes them to the file.
// False with the reason when neither works.
bool SendRaw(const QByteArray& bytes, const QString& queue, const QString& fileName, QString& error);

} // namespace kalvero::report
