#include "ZorvEditors.h"
#include "U_DecimalText.h"
#include "U_FieldChecks.h"

#include "U_DataSetModel.h"
#include "U_DateText.h"
#include "U_Globals.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_TypedDate.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>

namespace kalvero {

void ClearBeep() {
    PlayTone(3000, 30, QStringLiteral("WAVE_OFF"));
    PlayTone(5000, 30, QStringLiteral("WAVE_OFF"));
    PlayTone(3000, 30, QStringLiteral("WAVE_OFF"));
}

// ------------------------------------------------------------------------------------------ link

void TFieldLink::setDataSource(TDataSource* ds) {
    for (auto& c : m_links)
        disconnect(c);
    m_links.clear();
    m_source = ds;
    if (ds) {
        auto changed = [this] {
            if (OnDataChange)
                OnDataChange();
        };
        m_links << connect(ds, &TDataSource::dataSetChanged, this, changed)
                << connect(ds, &TDataSource::dataSetScrolled, this, changed)
                // An opened dataset always tells dataSetChanged next: the control shows its row once, then.
                << connect(ds, &TDataSource::activeChanged, this,
                           [this, changed] {
                               if (!dataSet() || !dataSet()->active())
                                   changed();
                           })
                << connect(ds, &TDataSource::editingChanged, this, changed)
                << connect(ds, &TDataSource::dataSetReplaced, this, changed)
                << connect(ds, &TDataSource::recordChanged, this, [this](TField* f) {
                       if ((!f || f == field()) && OnDataChange)
                           OnDataChange();
                   });
        if (TDataSet* d = ds->dataSet())
            m_links << connect(d, &TDataSet::updateRecordRequested, this, [this] {
                if (OnUpdateRecord)
                    OnUpdateRecord();
            });
    }
    if (OnDataChange)
        OnDataChange();
}

TField* TFieldLink::field() const {
    TDataSet* d = dataSet();
    if (!d || !d->active() || DataField.isEmpty())
        return nullptr;
    // The field found last time while the dataset still has it there under that name.
    if (d == m_fieldDs && m_fieldIndex >= 0 && m_fieldIndex < d->fieldCount()) {
        TField& f = d->field(m_fieldIndex);
        if (f.FieldName.compare(DataField, Qt::CaseInsensitive) == 0)
            return &f;
    }
    TField* f = d->findField(DataField);
    m_fieldDs = d;
    m_fieldIndex = f ? f->index() : -1;
    return f;
}

// ------------------------------------------------------------------------------------------ edit

namespace {

// A field edited as a date: a date column, or a date-and-time column the window shows as a date only (a display
// format without hours, minutes or seconds).
bool poleDaty(const TField& f) {
    if (f.Kind == FieldKind::Date)
        return true;
    if (f.Kind != FieldKind::DateTime || f.DisplayFormat.isEmpty())
        return false;
    static const QRegularExpression czas(QStringLiteral("[hHsz:]"));
    return !czas.match(f.DisplayFormat).hasMatch();
}

// The edit text of a number: the decimal comma, and the places of the field's format where they hide no digit of
// the value (an amount worked out as "26.4600" shows "26,46", a quantity typed "24,50" shows so again); never grouped,
// so it can be typed over as it stands.
QString tekstLiczby(const TField& f) {
    const QString plain = f.asString();
    const QString format = f.DisplayFormat.section(QLatin1Char(';'), 0, 0);
    const int kropka = format.indexOf(QLatin1Char('.'));
    const auto wartosc = Currency::tryParse(plain);
    if (f.Kind != FieldKind::Decimal || format.isEmpty() || !wartosc)
        return DecimalComma(plain);
    int miejsca = 0;
    while (kropka >= 0 && kropka + 1 + miejsca < format.size() &&
           (format[kropka + 1 + miejsca] == QLatin1Char('0') || format[kropka + 1 + miejsca] == QLatin1Char('#')))
        ++miejsca;
    miejsca = qMin(miejsca, 4);
    if (Currency::tryParse(wartosc->toFixed(miejsca)) != wartosc || plain.section(QLatin1Char('.'), 1).size() > 4)
        return DecimalComma(plain);
    return FormatDecimal(*wartosc, miejsca);
}

// A field typed as a date, with its time when the window shows one: every date and date-and-time column.
bool poleCzasowe(const TField& f) {
    return f.Kind == FieldKind::Date || f.Kind == FieldKind::DateTime;
}

// The text an edited field shows: a date in the program's own form (a date-and-time shown with its time has it
// after the date), a number with the decimal comma, anything else as its plain value.
QString tekstEdycji(const TField& f) {
    if (f.isNull())
        return f.asString();
    if (f.Kind == FieldKind::Decimal || f.Kind == FieldKind::Float)
        return tekstLiczby(f);
    if (!poleCzasowe(f))
        return f.asString();
    if (poleDaty(f))
        return DateText(f.value());
    return DateText(f.value()) + f.asDateTime().time().toString(QStringLiteral(" HH:mm:ss"));
}

// A whole typed date (with its time for a date-and-time shown so) as the field takes it; invalid for anything
// else, a year still being typed included.
QVariant dataZTekstu(const TField& f, const QString& tekst) {
    if (f.Kind == FieldKind::Date || poleDaty(f)) {
        const QDate d = TypedDate(tekst);
        if (!d.isValid())
            return {};
        return f.Kind == FieldKind::Date ? QVariant(d) : QVariant(QDateTime(d, QTime(0, 0)));
    }
    const QDateTime dt = TypedDateTime(tekst);
    return dt.isValid() ? QVariant(dt) : QVariant();
}

} // namespace

namespace {
// The name a refusal gives the field: the caption the window shows beside the edit (its "Caption" property, else
// the caption the window found for it), not the title of its column in a list.
QString etykieta(const QObject& edit, const TField& f) {
    const QString caption = edit.property("Caption").toString();
    return !caption.isEmpty() ? caption : !f.EditCaption.isEmpty() ? f.EditCaption : f.label();
}

// The field's refusal of a typed value, naming it by the edit's caption.
[[noreturn]] void odmowa(const QObject& edit, const TField& f, const EFieldValueError& e) {
    QString m = QString::fromStdString(e.what());
    const QString jako = QStringLiteral("Pole \"%1\"").arg(f.label());
    if (m.startsWith(jako))
        m = QStringLiteral("Pole \"%1\"").arg(etykieta(edit, f)) + m.mid(jako.size());
    throw EFieldValueError(m.toStdString());
}
} // namespace

TZorv_DBEdit::TZorv_DBEdit(QWidget* parent) : QLineEdit(parent), m_link(new TFieldLink(this)) {
    m_link->OnDataChange = [this] { showValue(); };
    // A save takes what the edit holds; a date that is still no date refuses the save, the typed text kept.
    m_link->OnUpdateRecord = [this] {
        TField* f = m_link->field();
        if (f && m_link->editing() && poleCzasowe(*f) && !text().trimmed().isEmpty() &&
            !dataZTekstu(*f, text()).isValid() && text().trimmed() != tekstEdycji(*f))
            throw EFieldValueError(NoDateText(etykieta(*this, *f), text()).toStdString());
        writeValue();
    };
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_proposed = false;
        m_badValue = nullptr;
        try {
            writeValue();
        } catch (const EConvertError&) {
            // Not a message a key: the field keeps its last value and the user hears it.
            m_badValue = std::current_exception();
            QApplication::beep();
        }
    });
    connect(this, &QLineEdit::editingFinished, this, [this] { finishTyping(); });
}

void TZorv_DBEdit::finishTyping() {
    // A value the field refused is told once, when the edit is left; the typed text stays to be corrected (a save
    // meanwhile is refused with the same words) and the focus comes back to it.
    if (m_badValue) {
        const std::exception_ptr bad = std::exchange(m_badValue, nullptr);
        HandleException(this, bad);
        setFocus();
        return;
    }
    // A date left half typed (or no date at all) is refused with a word; the typed text stays to be corrected,
    // while the field keeps the date it holds.
    if (TField* f = m_link->field(); f && poleCzasowe(*f)) {
        const QString typed = text().trimmed();
        const bool bad =
            m_link->editing() && !typed.isEmpty() && !dataZTekstu(*f, typed).isValid() && typed != tekstEdycji(*f);
        if (!bad)
            showValue();
        else
            HandleException(
                this, std::make_exception_ptr(EFieldValueError(NoDateText(etykieta(*this, *f), typed).toStdString())));
    }
}

void TZorv_DBEdit::showValue() {
    if (m_showing)
        return;
    m_showing = true;
    TField* f = m_link->field();
    const QString t = f ? (m_link->editing() ? tekstEdycji(*f) : f->displayText()) : QString();
    if (t != text())
        setText(t);
    TDataSet* ds = m_link->dataSet();
    m_proposed = ds && ds->state() == DataSetState::Insert && !t.isEmpty();
    m_showing = false;
}

void TZorv_DBEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // After the click that gave the focus has placed the cursor, so the whole proposal is typed over.
    if (m_proposed && e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        QTimer::singleShot(0, this, [this] {
            if (m_proposed && hasFocus())
                selectAll();
        });
}

void TZorv_DBEdit::writeValue() {
    TField* f = m_link->field();
    if (!f || !m_link->editing() || m_showing)
        return;
    // A number shown in its format's places ("12,50") is still written when the value holds fewer ("12.5").
    if (tekstEdycji(*f) == text() && (!f->isNumeric() || DecimalComma(f->asString()) == text()))
        return;
    // A date being typed keeps the field's date until it is a whole date; a date-and-time shown as a date takes
    // midnight.
    QVariant wartosc = text();
    if (poleCzasowe(*f)) {
        wartosc = dataZTekstu(*f, text());
        if (!wartosc.isValid() && !text().trimmed().isEmpty())
            return;
    }
    // A number being typed may start with its sign or separator: until it is a number the field holds none.
    static const QRegularExpression poczatekLiczby(QStringLiteral("^[+-]?[.,]?$"));
    const bool brakLiczby = text().isEmpty() || (f->isNumeric() && poczatekLiczby.match(text().trimmed()).hasMatch());
    m_showing = true;
    try {
        // A value the field refuses leaves it as it was; the refusal names the field as the window shows it.
        if (!brakLiczby && !text().trimmed().isEmpty()) {
            const QVariant nowa = f->Kind == FieldKind::Decimal || f->Kind == FieldKind::Float
                                      ? QVariant(NormalizedNumber(text(), etykieta(*this, *f)))
                                      : wartosc;
            if (const QString why = FieldRefusal(&f->dataSet(), f->FieldName, nowa); !why.isEmpty())
                throw EFieldValueError(FieldRefusalText(etykieta(*this, *f), why).toStdString());
        }
        try {
            f->setValue(brakLiczby ? QVariant() : wartosc);
        } catch (const EFieldValueError& e) {
            odmowa(*this, *f, e);
        }
    } catch (...) {
        m_showing = false;
        throw;
    }
    m_showing = false;
}

void TZorv_DBEdit::keyPressEvent(QKeyEvent* e) {
    TDataSet* ds = m_link->dataSet();
    const bool changes = !e->text().isEmpty() || e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace;
    // Typing into a browsing dataset starts editing its row, as a data-aware edit does.
    if (changes && ds && ds->active() && !ds->isEditing() && m_link->field() && !isReadOnly())
        ds->edit();
    const bool atStart = hasSelectedText() ? selectionStart() == 0 : cursorPosition() == 0;
    // Only a text starts with a capital: a number or a date typed wrong is shown back as it was typed.
    const TField* f = m_link->field();
    const bool tekst = !f || f->Kind == FieldKind::String;
    if (UCase1stLetter && tekst && atStart && !e->text().isEmpty() && e->text()[0].isLetter()) {
        const QString up = QLocale(QLocale::Polish).toUpper(e->text().left(1)) + e->text().mid(1);
        QKeyEvent changed(e->type(), e->key(), e->modifiers(), up, e->isAutoRepeat(), ushort(e->count()));
        QLineEdit::keyPressEvent(&changed);
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TZorv_DBEdit::keyReleaseEvent(QKeyEvent* e) {
    QLineEdit::keyReleaseEvent(e);
    if (e->key() != Qt::Key_Delete || !NullFieldOnDeleteKey)
        return;
    TField* f = m_link->field();
    if (f && (f->Kind == FieldKind::Date || f->Kind == FieldKind::DateTime)) {
        f->clear();
        showValue();
        ClearBeep();
    }
}

// ------------------------------------------------------------------------------------- combo boxes

void TZorv_ComboBox::keyPressEvent(QKeyEvent* e) {
    QComboBox::keyPressEvent(e);
    if (e->key() == Qt::Key_Delete) {
        setCurrentIndex(-1);
        ClearBeep();
        if (OnClick)
            OnClick();
    }
}

TZorv_DBLookupComboBox::TZorv_DBLookupComboBox(QWidget* parent) : QComboBox(parent), m_link(new TFieldLink(this)) {
    m_link->OnDataChange = [this] {
        if (TField* f = m_link->field())
            setKeyValue(f->value());
        else
            setKeyValue(QVariant());
    };
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (i < 0 || i >= m_keys.size())
            return;
        m_key = m_keys[i];
        if (TField* f = m_link->field()) {
            if (!m_link->editing())
                m_link->dataSet()->edit();
            f->setValue(m_key);
        }
        if (OnClick)
            OnClick();
    });
}

TZorv_DBKeyList::TZorv_DBKeyList(QWidget* parent) : QComboBox(parent), m_link(new TFieldLink(this)) {
    m_link->OnDataChange = [this] { showValue(); };
    // A save takes the item shown when the field does not hold its key yet.
    m_link->OnUpdateRecord = [this] {
        TField* f = m_link->field();
        const int i = currentIndex();
        if (f && !f->ReadOnly && i >= 0 && i != indexOfField())
            f->setValue(key(i));
    };
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int i) { choose(i); });
}

void TZorv_DBKeyList::setItems(const QList<QPair<QVariant, QString>>& items) {
    {
        const QSignalBlocker b(this);
        clear();
        for (const auto& [k, text] : items)
            addItem(text, k);
    }
    showValue();
}

bool TZorv_DBKeyList::keyMatches(int i, const QVariant& value, qint64 number, bool isNumber) const {
    const QVariant k = itemData(i);
    if (k.typeId() == QMetaType::Int)
        return isNumber && number == k.toInt();
    return k.toString().compare(value.toString(), Qt::CaseInsensitive) == 0;
}

int TZorv_DBKeyList::indexOfKey(const QVariant& k) const {
    if (!k.isValid() || k.isNull())
        return -1;
    bool isNumber = false;
    const qint64 n = k.toLongLong(&isNumber);
    for (int i = 0; i < count(); ++i)
        if (keyMatches(i, k, n, isNumber))
            return i;
    return -1;
}

int TZorv_DBKeyList::indexOfField() const {
    TField* f = m_link->field();
    if (!f || f->isNull())
        return -1;
    // An integer key is compared with the field read as a whole number, whatever type its value arrives in.
    const qint64 n = f->asInteger();
    const QVariant text = f->asString();
    for (int i = 0; i < count(); ++i)
        if (keyMatches(i, text, n, true))
            return i;
    return -1;
}

void TZorv_DBKeyList::choose(int i) {
    TField* f = m_link->field();
    TDataSet* ds = m_link->dataSet();
    if (f && ds && !f->ReadOnly && i >= 0 && i < count() && isEnabled()) {
        if (StartsEdit && !ds->isEditing())
            ds->edit();
        if (ds->isEditing()) {
            f->setValue(key(i));
            if (OnChosen)
                OnChosen();
        }
    }
    showValue();
}

void TZorv_DBKeyList::showValue() {
    const QSignalBlocker b(this);
    setCurrentIndex(indexOfField());
}

void TZorv_DBLookupComboBox::setListSource(TDataSource* list, const QString& keyField, const QString& listField) {
    m_list = list;
    m_keyField = keyField;
    m_listField = listField;
    if (list) {
        connect(list, &TDataSource::dataSetChanged, this, &TZorv_DBLookupComboBox::fillList);
        connect(list, &TDataSource::activeChanged, this, &TZorv_DBLookupComboBox::fillList);
    }
    fillList();
}

void TZorv_DBLookupComboBox::fillList() {
    m_filling = true;
    clear();
    m_keys.clear();
    TDataSet* d = m_list ? m_list->dataSet() : nullptr;
    if (d && d->active()) {
        d->fetchAll();
        const TField* k = d->findField(m_keyField);
        const TField* l = d->findField(m_listField.isEmpty() ? m_keyField : m_listField);
        for (int r = 0; k && l && r < d->recordCount(); ++r) {
            m_keys << d->valueAt(r, k->index());
            addItem(d->displayTextAt(r, l->index()));
        }
    }
    m_filling = false;
    setKeyValue(m_key);
}

void TZorv_DBLookupComboBox::setKeyValue(const QVariant& v) {
    m_key = v;
    int found = -1;
    for (int i = 0; i < m_keys.size() && !v.isNull(); ++i)
        if (m_keys[i].toString().compare(v.toString(), Qt::CaseInsensitive) == 0)
            found = i;
    setCurrentIndex(found);
}

void TZorv_DBLookupComboBox::keyPressEvent(QKeyEvent* e) {
    QComboBox::keyPressEvent(e);
    if (e->key() == Qt::Key_Delete) {
        m_key = QVariant();
        setCurrentIndex(-1);
        if (TField* f = m_link->field())
            f->clear(); // outside edit state the dataset refuses, as the windows enable editors only then
        ClearBeep();
        if (OnClick)
            OnClick();
    }
}

// ------------------------------------------------------------------------------------ date editor

namespace {
// Keys typed into an empty date editor that give it today's date. Moving the focus (Tab, Shift+Tab),
// cancelling (Esc), Delete and a modifier pressed alone leave it empty.
bool StartsDate(int key) {
    switch (key) {
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return false;
    default:
        return true;
    }
}
} // namespace

TZorv_DateTime::TZorv_DateTime(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_picker(new QDateTimeEdit(this)) {
    m_edit->setObjectName(QStringLiteral("Edit"));
    m_picker->setObjectName(QStringLiteral("Picker"));
    m_picker->setCalendarPopup(true);
    m_picker->setDisplayFormat(G().Fmt.ShortDateFormat);
    m_edit->installEventFilter(this);
    m_picker->installEventFilter(this);
    connect(m_picker, &QDateTimeEdit::dateTimeChanged, this, [this] { change(); });
    resize(120, 21);
    SetHasValue(false);
}

void TZorv_DateTime::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    m_edit->setGeometry(0, 0, width(), height());
    m_picker->setGeometry(0, 0, width(), height());
}

void TZorv_DateTime::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        m_edit->setEnabled(isEnabled() && !m_hasValue);
        m_picker->setEnabled(isEnabled() && m_hasValue);
    }
}

void TZorv_DateTime::setKind(Kind k) {
    m_kind = k;
    m_picker->setDisplayFormat(k == Kind::Date ? G().Fmt.ShortDateFormat : G().Fmt.ShortTimeFormat);
}

void TZorv_DateTime::SetHasValue(bool hasValue) {
    const bool hadFocus = m_edit->hasFocus() || m_picker->hasFocus();
    m_hasValue = hasValue;
    m_picker->setVisible(hasValue);
    m_edit->setVisible(!hasValue);
    m_picker->setEnabled(hasValue && isEnabled());
    m_edit->setEnabled(!hasValue && isEnabled());
    m_edit->clear();
    if (hadFocus)
        FocusInside();
    change();
}

void TZorv_DateTime::FocusInside() {
    if (!isEnabled())
        return;
    if (m_picker->isEnabled() && m_picker->isVisible())
        m_picker->setFocus();
    if (m_edit->isEnabled() && m_edit->isVisible())
        m_edit->setFocus();
}

void TZorv_DateTime::setCtrlDate(const QDate& d) {
    m_picker->setDate(d);
    change();
}

void TZorv_DateTime::setCtrlTime(const QTime& t) {
    m_picker->setTime(t);
    change();
}

QString TZorv_DateTime::ValueAsString() const {
    if (!m_hasValue)
        return QString();
    return m_kind == Kind::Date ? FormatShortDate(m_picker->date()) : FormatShortTime(m_picker->time());
}

void TZorv_DateTime::setValueAsString(const QString& s) {
    if (s.trimmed().isEmpty()) {
        SetHasValue(false);
    } else {
        SetHasValue(true);
        if (m_kind == Kind::Date) {
            const QDate d = QDate::fromString(s.trimmed(), G().Fmt.ShortDateFormat);
            if (d.isValid()) {
                setCtrlDate(d);
            } else {
                m_picker->setDateTime(Clock::now());
                change();
            }
        } else {
            const QTime t = QTime::fromString(s.trimmed(), G().Fmt.ShortTimeFormat);
            setCtrlTime(t.isValid() ? t : Clock::now().time());
        }
    }
    change();
}

QVariant TZorv_DateTime::ValueAsVariant() const {
    if (!m_hasValue)
        return m_kind == Kind::Date ? QVariant() : QVariant(QString());
    return ValueAsString();
}

void TZorv_DateTime::setValueAsVariant(const QVariant& v) {
    if (v.isNull() || !v.isValid()) {
        SetHasValue(false);
    } else {
        SetHasValue(true);
        QDateTime dt = v.toDateTime();
        if (!dt.isValid() && v.typeId() == QMetaType::QDate)
            dt = v.toDate().startOfDay();
        if (!dt.isValid() && v.typeId() == QMetaType::QString) {
            const QDate d = QDate::fromString(v.toString(), G().Fmt.ShortDateFormat);
            if (d.isValid())
                dt = d.startOfDay();
        }
        if (dt.isValid()) {
            if (m_kind == Kind::Date)
                setCtrlDate(dt.date());
            else
                setCtrlTime(dt.time());
        }
    }
    change();
}

bool TZorv_DateTime::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == m_picker && k->key() == Qt::Key_Delete) {
            SetHasValue(false);
            ClearBeep();
            return true;
        }
        if (watched == m_edit && StartsDate(k->key())) {
            SetHasValue(true);
            m_picker->setDate(Clock::today());
            change();
            m_picker->setFocus();
            return true; // the key itself is not passed on
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ----------------------------------------------------------------------------------- check box

TZorv_DBCheckBox::TZorv_DBCheckBox(QWidget* parent) : QWidget(parent), m_link(new TFieldLink(this)) {
    setFixedSize(21, 21);
    setFocusPolicy(Qt::StrongFocus);
    m_link->OnDataChange = [this] { readField(); };
}

void TZorv_DBCheckBox::readField() {
    TField* f = m_link->field();
    if (!f) {
        setStateInternal(TCheckState::Grayed);
        return;
    }
    const QString v = f->Kind == FieldKind::Boolean && !f->isNull()
                          ? (f->asBoolean() ? QStringLiteral("1") : QStringLiteral("0"))
                          : f->asString();
    if (v == ValueChecked || (f->Kind == FieldKind::Boolean && !f->isNull() && f->asBoolean() &&
                              ValueChecked.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0))
        setStateInternal(TCheckState::Checked);
    else if (v == ValueUnchecked || (f->Kind == FieldKind::Boolean && !f->isNull() && !f->asBoolean() &&
                                     ValueUnchecked.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0))
        setStateInternal(TCheckState::Unchecked);
    else
        setStateInternal(TCheckState::Grayed);
}

void TZorv_DBCheckBox::setStateInternal(TCheckState s) {
    const bool changed = s != m_state;
    m_state = s;
    if (changed && OnCBClick)
        OnCBClick(this);
    update();
}

void TZorv_DBCheckBox::setState(TCheckState s) {
    setStateInternal(s);
    if (m_link->editing() && s != TCheckState::Grayed)
        if (TField* f = m_link->field())
            f->setValue(s == TCheckState::Checked ? ValueChecked : ValueUnchecked);
    update();
}

void TZorv_DBCheckBox::Toggle() {
    if (ReadOnly || !m_link->dataSource() || !m_link->editing())
        return;
    setState(m_state == TCheckState::Checked ? TCheckState::Unchecked : TCheckState::Checked);
}

void TZorv_DBCheckBox::mouseDoubleClickEvent(QMouseEvent*) {
    Toggle();
}
void TZorv_DBCheckBox::mousePressEvent(QMouseEvent* e) {
    setFocus();
    // A click ticks the box as Space does.
    if (e->button() == Qt::LeftButton)
        Toggle();
}
void TZorv_DBCheckBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space)
        Toggle();
    else
        QWidget::keyPressEvent(e);
}
void TZorv_DBCheckBox::focusInEvent(QFocusEvent*) {
    update();
}
void TZorv_DBCheckBox::focusOutEvent(QFocusEvent*) {
    update();
}

void TZorv_DBCheckBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor gray(128, 128, 128);
    const QColor face = palette().color(QPalette::Button);
    QRect r = rect();
    if (hasFocus()) {
        p.setPen(gray);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    } else {
        p.setPen(isEnabled() ? ColorOfBorder : gray);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    p.fillRect(r.adjusted(1, 1, -1, -1), (m_state == TCheckState::Grayed || !isEnabled()) ? face : Color);
    if (m_state == TCheckState::Checked) {
        QPainterPath mark;
        mark.moveTo(2, 8);
        mark.lineTo(7, 13);
        mark.lineTo(18, 2);
        mark.lineTo(18, 7);
        mark.lineTo(7, 18);
        mark.lineTo(2, 13);
        mark.closeSubpath();
        p.fillPath(mark, isEnabled() ? ColorOfMark : gray);
        p.setPen(isEnabled() ? ColorOfMarkBrd : gray);
        p.drawPath(mark);
    }
}

// ------------------------------------------------------------------------------------------ label

TZorv_DBText::TZorv_DBText(QWidget* parent) : QLabel(parent), m_link(new TFieldLink(this)) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_link->OnDataChange = [this] {
        TField* f = m_link->field();
        setText(f ? f->displayText() : QString());
    };
}

void TZorv_DBText::setLayoutAlignment(Qt::Alignment vertical) {
    setAlignment((alignment() & Qt::AlignHorizontal_Mask) | (vertical & Qt::AlignVertical_Mask));
}

TZorv_DBEdit* MakeDBEdit(QWidget* parent, const QString& name, TDataSource* source, const QString& field,
                         DBEditOptions options) {
    auto* e = new TZorv_DBEdit(parent);
    e->setObjectName(name);
    e->UCase1stLetter = options.ucase1stLetter;
    e->NullFieldOnDeleteKey = options.nullFieldOnDeleteKey;
    if (source) {
        e->setDataSource(source);
        e->setDataField(field);
    }
    return e;
}

TZorv_DBCheckBox* MakeDBCheckBox(QWidget* parent, const QString& name, TDataSource* source, const QString& field) {
    auto* c = new TZorv_DBCheckBox(parent);
    c->setObjectName(name);
    if (source) {
        c->setDataSource(source);
        c->setDataField(field);
    }
    return c;
}

QTableView* MakeBrowseGrid(QWidget* parent, const QString& name) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    return grid;
}

void FollowCurrentRow(QAbstractItemView* view, TDataSetModel* model) {
    QItemSelectionModel* sel = view->selectionModel();
    auto* source = model ? model->source() : nullptr;
    if (!sel || !source)
        return;
    // One flag per view, so a move made here is not answered by the other direction.
    auto syncing = std::make_shared<bool>(false);
    auto showRecord = [view = QPointer<QAbstractItemView>(view), model, sel, syncing] {
        TDataSet* d = model->source() ? model->source()->dataSet() : nullptr;
        if (!view || *syncing || !d || !d->active() || view->model() != model)
            return;
        const int row = d->recNo() - 1;
        if (row < 0 || row >= model->rowCount())
            return;
        const QModelIndex now = sel->currentIndex();
        if (now.isValid() && now.row() == row)
            return;
        QScopedValueRollback guard(*syncing, true);
        sel->setCurrentIndex(model->index(row, now.isValid() ? now.column() : 0),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    QObject::connect(sel, &QItemSelectionModel::currentRowChanged, view,
                     [view, model, syncing, showRecord](const QModelIndex& now) {
                         TDataSet* d = model->source() ? model->source()->dataSet() : nullptr;
                         if (*syncing || !now.isValid() || !d || !d->active() || d->recNo() == now.row() + 1)
                             return;
                         if (d->isEditing()) {
                             // The edited record stays current; the view goes back to it once the click is done.
                             QTimer::singleShot(0, view, showRecord);
                             return;
                         }
                         QScopedValueRollback guard(*syncing, true);
                         try {
                             d->setRecNo(now.row() + 1);
                         } catch (...) {
                             HandleException(view, std::current_exception());
                         }
                     });
    QObject::connect(source, &TDataSource::dataSetScrolled, view, showRecord);
    QObject::connect(source, &TDataSource::dataSetChanged, view, showRecord);
    QObject::connect(source, &TDataSource::editingChanged, view, showRecord);
    QObject::connect(source, &TDataSource::activeChanged, view, showRecord);
    QObject::connect(source, &TDataSource::layoutChanged, view, showRecord);
    showRecord();
}

} // namespace kalvero
