/*
 * Edits a print template, either as bands of controls placed on a canvas or as plain text; a
 * constructor flag picks the side shown. The graphic side works on its own copy, m_tpl, and
 * remembers the current page and control by index and the band by name, looking up pointers when
 * they are needed. Data flows both ways: showControl copies the chosen control into the property
 * fields, and applyControl writes the fields back after an edit. While code fills the widgets
 * m_loading is raised, because their signals would otherwise write half-loaded values into the
 * template. Saving is left to the OnSave callback.
 */
#include "FU_EdytorWzorca.h"

#include "FU_Dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kalvero {

using templates::TTplBand;
using templates::TTplControl;

namespace {
// At this scale the page width of 190 mm takes 760 pixels.
constexpr double kPxPerMm = 4.0;
constexpr double kPageWidthMm = 190.0;

// Gives the text drawn in the designer, where there is no data yet, so bound controls show what
// they are bound to: a field with dataset qNaglowek and column X appears as [qNaglowek.X].
QString shownText(const TTplControl& c) {
    switch (c.kind) {
    case TTplControl::Label:
        return c.text;
    case TTplControl::Field:
        return QStringLiteral("[%1.%2]").arg(c.dataset, c.column);
    case TTplControl::Variable:
        return QStringLiteral("<%1>").arg(c.name);
    case TTplControl::Function:
        return QStringLiteral("%1(%2.%3)").arg(c.name, c.dataset, c.column);
    case TTplControl::Sum:
        return QStringLiteral("Σ %1.%2").arg(c.dataset, c.column);
    case TTplControl::PageNo:
        // A page number without its own text shows the bare %1; nothing is put in its place here.
        return c.text.isEmpty() ? QStringLiteral("%1") : c.text;
    }
    // Reached only by a kind outside the cases above.
    return QString();
}
} // namespace

// The chosen band drawn at four pixels a millimetre: its controls as framed texts in their fonts; a click chooses
// a control, dragging moves it in half-millimetre steps.
class TTplCanvas : public QWidget {
public:
    // The editor is kept in m_owner as well as passed as parent, because the scroll area later
    // becomes the Qt parent and parentWidget() would no longer lead to the editor.
    explicit TTplCanvas(TF_EdytorWzorca* owner) : QWidget(owner), m_owner(owner) {
        setObjectName(QStringLiteral("canvas"));
        // Without tracking, move events come only while a mouse button is held, which is all that
        // dragging needs.
        setMouseTracking(false);
    }
    // Call it when the band or its height changes; update() is enough when only controls change.
    // The extra pixel leaves room for the frame at the far edge: a band of 8 mm gives 761 × 33
    // pixels. Without a band a height of 10 mm is assumed.
    void refresh() {
        const TTplBand* b = m_owner->CurrentBand();
        setFixedSize(int(kPageWidthMm * kPxPerMm) + 1, int((b ? b->height : 10) * kPxPerMm) + 1);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(QColor(220, 220, 220), 1, Qt::DotLine));
        // Guide lines every 10 mm, from 10 to 180.
        for (int mm = 10; mm < kPageWidthMm; mm += 10)
            p.drawLine(QPointF(mm * kPxPerMm, 0), QPointF(mm * kPxPerMm, height()));
        const TTplBand* b = m_owner->CurrentBand();
        if (!b)
            return;
        // Drawn in list order, so a later control covers an earlier one; the click test relies on
        // this order.
        for (size_t i = 0; i < b->controls.size(); ++i) {
            const TTplControl& c = b->controls[i];
            const QRectF r(c.x * kPxPerMm, c.y * kPxPerMm, c.w * kPxPerMm, c.h * kPxPerMm);
            const bool chosen = int(i) == m_owner->m_control;
            p.setPen(QPen(chosen ? QColor(0, 90, 200) : QColor(160, 160, 160), chosen ? 2 : 1));
            p.drawRect(r);
            QFont f(c.family);
            // Points become millimetres and then canvas pixels: 10 pt is about 3.53 mm, which
            // gives 14 pixels. Very small fonts are drawn at 6 pixels so that something remains
            // visible.
            f.setPixelSize(qMax(6, int(c.size * 25.4 / 72.0 * kPxPerMm)));
            f.setBold(c.style & report::Bold);
            f.setItalic(c.style & report::Italic);
            f.setUnderline(c.style & report::Underline);
            p.setFont(f);
            // Labels are black as they hold literal text; the other kinds are dark blue because a
            // placeholder is shown.
            p.setPen(c.kind == TTplControl::Label ? Qt::black : QColor(0, 0, 150));
            p.drawText(r.adjusted(2, 0, -2, 0), int(c.align | Qt::AlignVCenter), shownText(c));
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        TTplBand* b = m_owner->CurrentBand();
        if (!b)
            return;
        const QPointF mm = e->position() / kPxPerMm;
        int hit = -1;
        // Searched from the end so that, where controls overlap, the one drawn on top is chosen.
        // The loop stops at the first hit.
        for (int i = int(b->controls.size()) - 1; i >= 0 && hit < 0; --i) {
            const TTplControl& c = b->controls[size_t(i)];
            if (QRectF(c.x, c.y, c.w, c.h).contains(mm))
                hit = i;
        }
        // A click on empty space passes -1, which clears the choice and disables the property
        // fields.
        m_owner->SelectControl(hit);
        if (hit >= 0) {
            m_drag = true;
            // Remembers where inside the control it was grabbed; otherwise its corner would jump
            // to the pointer at the first move.
            m_grab = mm - QPointF(b->controls[size_t(hit)].x, b->controls[size_t(hit)].y);
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        TTplControl* c = m_owner->CurrentControl();
        if (!m_drag || !c)
            return;
        const QPointF mm = e->position() / kPxPerMm - m_grab;
        // Doubling, rounding and halving snaps to half millimetres: 12.3 becomes 24.6, then 25,
        // then 12.5. The corner is kept between 0 and 189 mm across and between 0 and 279 mm down.
        c->x = qBound(0.0, std::round(mm.x() * 2) / 2, kPageWidthMm - 1);
        c->y = qBound(0.0, std::round(mm.y() * 2) / 2, 279.0);
        // Brings the position fields up to date; m_loading is up during this, so their signals do
        // not write back into the control.
        m_owner->showControl();
        update();
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_drag = false; }

private:
    TF_EdytorWzorca* m_owner;
    bool m_drag = false;
    // In millimetres, and meaningful only while m_drag is set.
    QPointF m_grab;
};

// Builds both designers whatever the flag says. Signals are connected after the lists have been
// filled, so filling them runs no handler, and LoadGraphic comes last because it needs every
// widget of the graphic side.
TF_EdytorWzorca::TF_EdytorWzorca(bool graphic, QWidget* parent)
    : TDataWindow(QStringLiteral("F_EdytorWzorca"), QStringLiteral("Edytor szablonu"), parent), m_graphic(graphic) {
    m_tpl = templates::TGraphicTemplate::Empty();
    m_stack = new QStackedWidget(this);

    // The graphic designer.
    auto* designer = new QWidget(m_stack);
    m_cbStrona = new QComboBox(designer);
    m_cbStrona->setObjectName(QStringLiteral("cbStrona"));
    m_listPasma = new QListWidget(designer);
    m_listPasma->setObjectName(QStringLiteral("listPasma"));
    m_listPasma->setMaximumWidth(210);
    edWysokoscPasma = new QDoubleSpinBox(designer);
    edWysokoscPasma->setObjectName(QStringLiteral("edWysokoscPasma"));
    edWysokoscPasma->setRange(0, 280);
    edWysokoscPasma->setSingleStep(0.5);
    edWysokoscPasma->setSuffix(QStringLiteral(" mm"));
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Strona"), designer));
    left->addWidget(m_cbStrona);
    left->addWidget(new QLabel(QStringLiteral("Pasma"), designer));
    left->addWidget(m_listPasma, 1);
    left->addWidget(new QLabel(QStringLiteral("Wysokość pasma"), designer));
    left->addWidget(edWysokoscPasma);

    m_canvas = new TTplCanvas(this);
    auto* scroll = new QScrollArea(designer);
    // The scroll area takes the canvas over as its child here.
    scroll->setWidget(m_canvas);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setBackgroundRole(QPalette::Dark);
    auto* addLabel = new QPushButton(QStringLiteral("Dodaj etykietę"), designer);
    addLabel->setObjectName(QStringLiteral("btnDodajEtykiete"));
    auto* addField = new QPushButton(QStringLiteral("Dodaj pole"), designer);
    addField->setObjectName(QStringLiteral("btnDodajPole"));
    auto* del = new QPushButton(QStringLiteral("Usuń"), designer);
    del->setObjectName(QStringLiteral("btnUsun"));
    auto* tools = new QHBoxLayout;
    tools->addWidget(addLabel);
    tools->addWidget(addField);
    tools->addWidget(del);
    tools->addStretch();
    auto* middle = new QVBoxLayout;
    middle->addLayout(tools);
    middle->addWidget(scroll, 1);

    auto* props = new QGroupBox(QStringLiteral("Właściwości"), designer);
    auto* form = new QFormLayout(props);
    cbRodzaj = new QComboBox(props);
    cbRodzaj->setObjectName(QStringLiteral("cbRodzaj"));
    // The order must match TTplControl::Kind, since the index is cast to the kind and back.
    cbRodzaj->addItems({QStringLiteral("Etykieta"), QStringLiteral("Pole"), QStringLiteral("Zmienna"),
                        QStringLiteral("Funkcja"), QStringLiteral("Suma"), QStringLiteral("Numer strony")});
    edTekst = new QLineEdit(props);
    edTekst->setObjectName(QStringLiteral("edTekst"));
    cbZbior = new QComboBox(props);
    cbZbior->setObjectName(QStringLiteral("cbZbior"));
    cbZbior->addItems(templates::TplDatasets());
    cbKolumna = new QComboBox(props);
    cbKolumna->setObjectName(QStringLiteral("cbKolumna"));
    // Editable, so a column that Columns does not list can still be typed in.
    cbKolumna->setEditable(true);
    cbNazwa = new QComboBox(props);
    cbNazwa->setObjectName(QStringLiteral("cbNazwa"));
    cbNazwa->setEditable(true);
    cbNazwa->addItems({QStringLiteral("COPYTEXT"), QStringLiteral("pmWaluta"), QStringLiteral("pmWgCenEw"),
                       QStringLiteral("pmWersja"), QStringLiteral("pmDuplikat"), QStringLiteral("Digits2Words"),
                       QStringLiteral("Digits2WordsEN"), QStringLiteral("MyRound")});
    // Common settings for the numeric fields. With one decimal, a finer value from a template is
    // rounded when shown, and the next edit of any property writes the rounded value back.
    auto spin = [props](const char* name, double max) {
        auto* s = new QDoubleSpinBox(props);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(0, max);
        s->setSingleStep(0.5);
        s->setDecimals(1);
        return s;
    };
    edX = spin("edX", 280);
    edY = spin("edY", 280);
    edSzer = spin("edSzer", 280);
    edWys = spin("edWys", 280);
    cbCzcionka = new QFontComboBox(props);
    cbCzcionka->setObjectName(QStringLiteral("cbCzcionka"));
    edRozmiar = spin("edRozmiar", 72);
    // Overrides the lower limit of 0 that spin() sets.
    edRozmiar->setMinimum(4);
    cbPogrubienie = new QCheckBox(QStringLiteral("pogrubienie"), props);
    cbPogrubienie->setObjectName(QStringLiteral("cbPogrubienie"));
    cbKursywa = new QCheckBox(QStringLiteral("kursywa"), props);
    cbKursywa->setObjectName(QStringLiteral("cbKursywa"));
    cbPodkreslenie = new QCheckBox(QStringLiteral("podkreślenie"), props);
    cbPodkreslenie->setObjectName(QStringLiteral("cbPodkreslenie"));
    cbWyrownanie = new QComboBox(props);
    cbWyrownanie->setObjectName(QStringLiteral("cbWyrownanie"));
    // The positions 0, 1 and 2 are used as left, centre and right in showControl and applyControl.
    cbWyrownanie->addItems({QStringLiteral("do lewej"), QStringLiteral("do środka"), QStringLiteral("do prawej")});
    edMaska = new QLineEdit(props);
    edMaska->setObjectName(QStringLiteral("edMaska"));
    form->addRow(QStringLiteral("Rodzaj"), cbRodzaj);
    form->addRow(QStringLiteral("Tekst"), edTekst);
    form->addRow(QStringLiteral("Zbiór danych"), cbZbior);
    form->addRow(QStringLiteral("Kolumna"), cbKolumna);
    form->addRow(QStringLiteral("Zmienna / funkcja"), cbNazwa);
    auto* pos = new QHBoxLayout;
    pos->addWidget(edX);
    pos->addWidget(edY);
    form->addRow(QStringLiteral("Położenie X, Y (mm)"), pos);
    auto* size = new QHBoxLayout;
    size->addWidget(edSzer);
    size->addWidget(edWys);
    form->addRow(QStringLiteral("Szerokość, wysokość"), size);
    form->addRow(QStringLiteral("Czcionka"), cbCzcionka);
    form->addRow(QStringLiteral("Rozmiar"), edRozmiar);
    auto* style = new QHBoxLayout;
    style->addWidget(cbPogrubienie);
    style->addWidget(cbKursywa);
    style->addWidget(cbPodkreslenie);
    form->addRow(QString(), style);
    form->addRow(QStringLiteral("Wyrównanie"), cbWyrownanie);
    form->addRow(QStringLiteral("Maska"), edMaska);
    props->setMinimumWidth(370);
    props->setMaximumWidth(390);

    auto* dl = new QHBoxLayout(designer);
    dl->addLayout(left);
    dl->addLayout(middle, 1);
    dl->addWidget(props);
    m_stack->addWidget(designer);

    // The text designer.
    m_edTekstSzablonu = new QPlainTextEdit(m_stack);
    m_edTekstSzablonu->setObjectName(QStringLiteral("edTekstSzablonu"));
    m_edTekstSzablonu->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
    m_edTekstSzablonu->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_stack->addWidget(m_edTekstSzablonu);
    // The indexes follow the order of the addWidget calls: the graphic designer first, the text
    // editor second.
    m_stack->setCurrentIndex(graphic ? 0 : 1);

    auto* save = new QPushButton(QStringLiteral("&Zapisz"), this);
    save->setObjectName(QStringLiteral("btnZapisz"));
    auto* close = new QPushButton(QStringLiteral("Zam&knij"), this);
    close->setObjectName(QStringLiteral("btnZamknij"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_stack, 1);
    layout->addLayout(buttons);
    resize(1280, 640);

    connect(m_cbStrona, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_loading)
            SelectPage(i);
    });
    // Clearing the list can report row -1, for which there is no item. The band's name is read
    // from the item's data, as the visible text is a caption with a count.
    connect(m_listPasma, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_loading && row >= 0)
            SelectBand(m_listPasma->item(row)->data(Qt::UserRole).toString());
    });
    connect(edWysokoscPasma, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (m_loading)
            return;
        if (TTplBand* b = CurrentBand()) {
            b->height = v;
            // The height sets the canvas size, so a plain repaint would not be enough.
            m_canvas->refresh();
        }
    });
    connect(addLabel, &QPushButton::clicked, this, [this] { AddControl(TTplControl::Label); });
    connect(addField, &QPushButton::clicked, this, [this] { AddControl(TTplControl::Field); });
    connect(del, &QPushButton::clicked, this, [this] { DeleteControl(); });
    connect(save, &QPushButton::clicked, this, [this] { Guarded([this] { Save(); }); });
    connect(close, &QPushButton::clicked, this, [this] { CloseWindow(); });
    auto apply = [this] { applyControl(); };
    connect(cbRodzaj, &QComboBox::currentIndexChanged, this, apply);
    // textEdited comes only from the user's typing, not from setText; the signals of the combo and
    // spin boxes also fire on changes made by code and depend on m_loading.
    connect(edTekst, &QLineEdit::textEdited, this, apply);
    // The columns of the new dataset are loaded before the fields are written back, so
    // applyControl reads the column box in its final state.
    connect(cbZbior, &QComboBox::currentIndexChanged, this, [this] {
        refreshColumns();
        applyControl();
    });
    connect(cbKolumna, &QComboBox::currentTextChanged, this, apply);
    connect(cbNazwa, &QComboBox::currentTextChanged, this, apply);
    for (QDoubleSpinBox* s : {edX, edY, edSzer, edWys, edRozmiar})
        connect(s, &QDoubleSpinBox::valueChanged, this, apply);
    connect(cbCzcionka, &QFontComboBox::currentFontChanged, this, apply);
    for (QCheckBox* c : {cbPogrubienie, cbKursywa, cbPodkreslenie})
        connect(c, &QCheckBox::toggled, this, apply);
    connect(cbWyrownanie, &QComboBox::currentIndexChanged, this, apply);
    connect(edMaska, &QLineEdit::textEdited, this, apply);
    LoadGraphic(m_tpl);
}

void TF_EdytorWzorca::LoadGraphic(const templates::TGraphicTemplate& t) {
    m_tpl = t;
    // A template always has to have a page here, since SelectPage indexes the list without a
    // further test.
    if (m_tpl.pages.empty())
        m_tpl = templates::TGraphicTemplate::Empty();
    // Every band can be designed, also those the file leaves out.
    for (auto& page : m_tpl.pages) {
        // Rebuilds the page in the order of TplBandNames. A missing band gets a height of 8 mm and
        // no controls, and a band whose name is not on that list is dropped.
        std::vector<TTplBand> all;
        for (const QString& n : templates::TplBandNames()) {
            const TTplBand* b = page.band(n);
            all.push_back(b ? *b : TTplBand{n, 8, {}});
        }
        page.bands = std::move(all);
    }
    // Clearing and refilling the box would otherwise call SelectPage while the list is incomplete.
    m_loading = true;
    m_cbStrona->clear();
    for (const auto& page : m_tpl.pages)
        m_cbStrona->addItem(page.name);
    m_loading = false;
    SelectPage(0);
}

void TF_EdytorWzorca::LoadText(const QString& text) {
    m_edTekstSzablonu->setPlainText(text);
}

QString TF_EdytorWzorca::Text() const {
    return m_edTekstSzablonu->toPlainText();
}

void TF_EdytorWzorca::SelectPage(int page) {
    // Out-of-range values are pulled in, so the -1 of an emptied box becomes page 0. With no pages
    // at all the upper limit would be -1, which LoadGraphic rules out.
    m_page = qBound(0, page, int(m_tpl.pages.size()) - 1);
    m_loading = true;
    m_cbStrona->setCurrentIndex(m_page);
    m_loading = false;
    refreshBands();
    // The same band stays chosen when the page changes, which works because LoadGraphic gives
    // every page the same set of bands.
    SelectBand(m_band.isEmpty() ? QStringLiteral("Naglowek") : m_band);
}

// Rebuilds the captions, whose suffix counts the controls, for example " (3)"; an empty band has
// no suffix. The chosen row is lost, so the callers follow with SelectBand.
void TF_EdytorWzorca::refreshBands() {
    m_loading = true;
    m_listPasma->clear();
    for (const TTplBand& b : m_tpl.pages[size_t(m_page)].bands) {
        auto* item =
            new QListWidgetItem(templates::TplBandCaption(b.name) +
                                (b.controls.empty() ? QString() : QStringLiteral(" (%1)").arg(b.controls.size())));
        item->setData(Qt::UserRole, b.name);
        m_listPasma->addItem(item);
    }
    m_loading = false;
}

void TF_EdytorWzorca::SelectBand(const QString& name) {
    m_band = name;
    // The index belonged to the previous band and would point at an unrelated control in the new
    // one.
    m_control = -1;
    // Choosing the row and setting the height both send signals; without the flag they would call
    // this method again or write the height back.
    m_loading = true;
    for (int i = 0; i < m_listPasma->count(); ++i)
        if (m_listPasma->item(i)->data(Qt::UserRole).toString() == name)
            m_listPasma->setCurrentRow(i);
    if (const TTplBand* b = CurrentBand())
        edWysokoscPasma->setValue(b->height);
    m_loading = false;
    showControl();
    m_canvas->refresh();
}

TTplBand* TF_EdytorWzorca::CurrentBand() {
    if (m_tpl.pages.empty())
        return nullptr;
    // The pointer leads into m_tpl, so do not keep it across LoadGraphic, which replaces the
    // bands.
    return m_tpl.pages[size_t(m_page)].band(m_band);
}

TTplControl* TF_EdytorWzorca::CurrentControl() {
    TTplBand* b = CurrentBand();
    // The range test makes an outdated index count as no choice. The returned pointer is valid
    // only until a control is added to the band or removed from it.
    if (!b || m_control < 0 || m_control >= int(b->controls.size()))
        return nullptr;
    return &b->controls[size_t(m_control)];
}

// Returns the index of the new control, or -1 when no band is chosen.
int TF_EdytorWzorca::AddControl(TTplControl::Kind kind) {
    TTplBand* b = CurrentBand();
    if (!b)
        return -1;
    TTplControl c;
    c.kind = kind;
    // Placed 1 mm from the top, or higher when the band is too low for that, but not above its
    // edge: a control 7.5 mm high in a band of 8 mm starts at 0.5.
    c.y = qMax(0.0, qMin(b->height - c.h, 1.0));
    if (kind == TTplControl::Label)
        c.text = QStringLiteral("Etykieta");
    else {
        // In a band whose name starts with qDane, the part before the first dot is the dataset;
        // other bands start with qNaglowek.
        c.dataset = b->name.startsWith(QLatin1String("qDane")) ? b->name.section(QLatin1Char('.'), 0, 0)
                                                               : QStringLiteral("qNaglowek");
        // Starts with the first known column; with none listed the column stays empty for the user
        // to fill in.
        const QStringList cols = Columns.value(c.dataset);
        c.column = cols.isEmpty() ? QString() : cols.first();
    }
    b->controls.push_back(c);
    refreshBands();
    SelectBand(m_band);
    // Must come after SelectBand, which clears the choice. The new control is the last one, as
    // push_back put it there.
    SelectControl(int(b->controls.size()) - 1);
    return m_control;
}

void TF_EdytorWzorca::DeleteControl() {
    TTplBand* b = CurrentBand();
    // Also covers a missing band, since CurrentControl returns null then; b is valid after this
    // test.
    if (!CurrentControl())
        return;
    b->controls.erase(b->controls.begin() + m_control);
    refreshBands();
    // Clears the choice as well, so the old index does not slide on to the control that followed
    // the deleted one.
    SelectBand(m_band);
}

void TF_EdytorWzorca::SelectControl(int index) {
    // Not checked here: CurrentControl treats -1 or an index past the end as nothing chosen.
    m_control = index;
    showControl();
    m_canvas->update();
}

void TF_EdytorWzorca::refreshColumns() {
    // Clearing the box would lose the text, including a column typed by hand, so it is kept and
    // put back.
    const QString current = cbKolumna->currentText();
    // The earlier state is restored rather than set to false, because this also runs inside
    // showControl, where the flag has to stay up until all fields are filled.
    const bool was = m_loading;
    m_loading = true;
    cbKolumna->clear();
    cbKolumna->addItems(Columns.value(cbZbior->currentText()));
    cbKolumna->setCurrentText(current);
    m_loading = was;
}

void TF_EdytorWzorca::showControl() {
    const TTplControl* c = CurrentControl();
    m_loading = true;
    // With nothing chosen the fields keep their last contents but are disabled, so they cannot be
    // edited.
    for (QWidget* w : std::initializer_list<QWidget*>{cbRodzaj, edTekst, cbZbior, cbKolumna, cbNazwa, edX, edY, edSzer,
                                                      edWys, cbCzcionka, edRozmiar, cbPogrubienie, cbKursywa,
                                                      cbPodkreslenie, cbWyrownanie, edMaska})
        w->setEnabled(c != nullptr);
    if (c) {
        cbRodzaj->setCurrentIndex(int(c->kind));
        edTekst->setText(c->text);
        // A control without a dataset shows qNaglowek; the control itself is left alone until an
        // edit is applied.
        cbZbior->setCurrentText(c->dataset.isEmpty() ? QStringLiteral("qNaglowek") : c->dataset);
        // Called directly because the dataset box sends no signal when its value stays the same.
        // It has to precede the column text, which would otherwise be set against the old list.
        refreshColumns();
        cbKolumna->setCurrentText(c->column);
        cbNazwa->setCurrentText(c->name);
        edX->setValue(c->x);
        edY->setValue(c->y);
        edSzer->setValue(c->w);
        edWys->setValue(c->h);
        cbCzcionka->setCurrentFont(QFont(c->family));
        edRozmiar->setValue(c->size);
        cbPogrubienie->setChecked(c->style & report::Bold);
        cbKursywa->setChecked(c->style & report::Italic);
        cbPodkreslenie->setChecked(c->style & report::Underline);
        // Right is tested first, then centre; anything else shows as left.
        cbWyrownanie->setCurrentIndex((c->align & Qt::AlignRight) ? 2 : (c->align & Qt::AlignHCenter) ? 1 : 0);
        edMaska->setText(c->mask);
    }
    // Lowered without restoring an earlier state, so a caller must not count on the flag still
    // being up afterwards.
    m_loading = false;
}

// Runs after each property edit and writes all fields, not just the changed one. It does nothing
// while the fields are being filled or when no control is chosen.
void TF_EdytorWzorca::applyControl() {
    TTplControl* c = CurrentControl();
    if (m_loading || !c)
        return;
    c->kind = TTplControl::Kind(cbRodzaj->currentIndex());
    c->text = edTekst->text();
    // Values the kind does not use are emptied in the control. The widgets keep them, so going
    // from a field to a label and straight back restores the dataset and column.
    const bool data = c->kind == TTplControl::Field || c->kind == TTplControl::Function || c->kind == TTplControl::Sum;
    c->dataset = data ? cbZbior->currentText() : QString();
    c->column = data ? cbKolumna->currentText().trimmed() : QString();
    c->name = (c->kind == TTplControl::Variable || c->kind == TTplControl::Function) ? cbNazwa->currentText().trimmed()
                                                                                     : QString();
    c->x = edX->value();
    c->y = edY->value();
    c->w = edSzer->value();
    c->h = edWys->value();
    c->family = cbCzcionka->currentFont().family();
    c->size = edRozmiar->value();
    // The style is rebuilt from the three boxes.
    c->style = (cbPogrubienie->isChecked() ? report::Bold : 0) | (cbKursywa->isChecked() ? report::Italic : 0) |
               (cbPodkreslenie->isChecked() ? report::Underline : 0);
    const int a = cbWyrownanie->currentIndex();
    // Only the horizontal part is stored; the canvas adds the vertical centring when it draws.
    c->align = a == 2 ? Qt::AlignRight : a == 1 ? Qt::AlignHCenter : Qt::AlignLeft;
    c->mask = edMaska->text();
    m_canvas->update();
}

bool TF_EdytorWzorca::Save() {
    // Without a callback nothing is saved and the caller gets false.
    if (!OnSave)
        return false;
    const QString path = OnSave();
    // An empty path means nothing was saved, so the file name and the window title stay as they
    // were.
    if (path.isEmpty())
        return false;
    FileName = path;
    setWindowTitle(QStringLiteral("Edytor szablonu - ") + path);
    return true;
}

} // namespace kalvero
