// The parts of the language texts that work on windows.
#include "U_Languages.h"

#include "U_Sounds.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace kalvero {

namespace {

// Limits window titles and widget captions when they are collected; menu texts and tooltips are
// stored in full length.
constexpr int MaxCapturedText = 254;

// An object without a name cannot be addressed by a language key, and names starting with "qt_"
// belong to parts Qt creates itself.
bool isInternal(const QObject* o) {
    return o->objectName().isEmpty() || o->objectName().startsWith(QLatin1String("qt_"));
}

// Another window inside this one keeps its own texts.
bool isOwnWindow(const QObject* o) {
    const auto* w = qobject_cast<const QWidget*>(o);
    // A menu pops up as a window of its own but belongs to the window that holds it.
    return w && ((w->isWindow() && !qobject_cast<const QMenu*>(w)) || qobject_cast<const QMdiSubWindow*>(w));
}

// Visits children before their parent and never visits the starting object. A nested window is
// skipped with its whole subtree. The loop runs over the live child list, so the callback must not
// add or delete objects.
template <typename F> void walkPostOrder(QObject* parent, F&& visit) {
    for (QObject* child : parent->children()) {
        if (isOwnWindow(child))
            continue;
        walkPostOrder(child, visit);
        visit(child);
    }
}

// Maps lower-cased names to objects, because language keys match without regard to case. When a
// name occurs twice the first one in post-order wins, so a nested child takes precedence over a
// container of the same name.
QHash<QString, QObject*> namedComponents(QWidget* form) {
    QHash<QString, QObject*> byName;
    walkPostOrder(form, [&](QObject* o) {
        if (!isInternal(o)) {
            const QString k = o->objectName().toLower();
            if (!byName.contains(k))
                byName.insert(k, o);
        }
    });
    return byName;
}

// A page of a tab widget shows its caption on the tab.
QTabWidget* tabOfPage(QWidget* page, int& index) {
    // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is two parents up
    // from the page. Otherwise index is -1 and the result is null.
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    index = tabs ? tabs->indexOf(page) : -1;
    return index >= 0 ? tabs : nullptr;
}

// Tries the specific classes first and treats any other widget last: a tab page gets its tab's
// text, and the rest are changed only if they have a "text" or "title" property. An object
// matching nothing is left as it is.
void setCaption(QObject* o, const QString& text) {
    // A separator's "-" is its line, not a caption: a text would be drawn beside the line as a section's title.
    if (auto* a = qobject_cast<QAction*>(o); a && a->isSeparator())
        return;
    if (auto* a = qobject_cast<QAction*>(o))
        a->setText(text);
    else if (auto* m = qobject_cast<QMenu*>(o))
        m->setTitle(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(o))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(o))
        g->setTitle(text);
    else if (auto* d = qobject_cast<QDockWidget*>(o))
        d->setWindowTitle(text);
    else if (auto* w = qobject_cast<QWidget*>(o)) {
        int index = -1;
        if (QTabWidget* tabs = tabOfPage(w, index))
            tabs->setTabText(index, text);
        else if (w->metaObject()->indexOfProperty("text") >= 0)
            w->setProperty("text", text);
        else if (w->metaObject()->indexOfProperty("title") >= 0)
            w->setProperty("title", text);
    }
}

void setHint(QObject* o, const QString& text) {
    if (auto* a = qobject_cast<QAction*>(o)) {
        a->setToolTip(text);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
        int index = -1;
        // A tab page gets the hint twice: on its tab here and on the page itself below.
        if (QTabWidget* tabs = tabOfPage(w, index))
            tabs->setTabToolTip(index, text);
        w->setToolTip(text);
    }
}

// Reads back a caption for collecting; other kinds of widget give an empty text. Actions and menus
// do not come through here, as CaptureForm reads them itself.
QString captionOf(QObject* o) {
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(o))
        return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(o))
        return g->title();
    if (auto* d = qobject_cast<QDockWidget*>(o))
        return d->windowTitle();
    if (auto* w = qobject_cast<QWidget*>(o)) {
        int index = -1;
        if (QTabWidget* tabs = tabOfPage(w, index))
            return tabs->tabText(index);
    }
    return QString();
}

// Controls that show data rather than labels are not collected.
bool showsData(QObject* o) {
    // The last test goes by part of the class name, so this file needs no header for that class.
    // Only collecting uses this function: a language line for such a control is still applied by
    // ApplyToForm.
    return qobject_cast<QLineEdit*>(o) || qobject_cast<QAbstractSpinBox*>(o) || qobject_cast<QTextEdit*>(o) ||
           qobject_cast<QPlainTextEdit*>(o) || qobject_cast<QComboBox*>(o) || qobject_cast<QAbstractItemView*>(o) ||
           QByteArray(o->metaObject()->className()).contains("DBNav");
}

// Watches the whole application and translates a form just before it handles its Show event.
// Inside an MDI area the form is the widget held by the sub-window, not the sub-window.
// Spontaneous shows come from the window system, such as a restore from the task bar, and are
// ignored; a form shown again by the program is translated again.
class AutoTranslateFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            const bool isForm = (w->isWindow() && !qobject_cast<QMenu*>(w)) ||
                                qobject_cast<QMdiSubWindow*>(w->parentWidget()) != nullptr;
            if (isForm && !isInternal(w) && !w->property(NoAutoTranslateProperty).toBool())
                Translate(w);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Goes through the language lines and applies those whose key starts with the form's name. For a
// form "F_Help" the key "F_Help_btnOk_hint" loses "_hint", then the prefix "F_Help_", and sets the
// tooltip of the component "btnOk". Lines of kind "msg" are skipped, and names without a component
// are ignored.
void TZorvLanguages::ApplyToForm(QWidget* form) const {
    if (!form || isInternal(form))
        return;
    const QString formName = form->objectName();
    const QString prefix = formName + QLatin1Char('_');
    QHash<QString, QObject*> components;
    bool componentsRead = false;
    for (const QString& line : Lines) {
        const LangEntry e = SplitLangLine(line);
        if (e.kind.compare(QLatin1String("msg"), Qt::CaseInsensitive) == 0)
            continue;
        QString key = e.key;
        bool hint = false;
        // The length test keeps a key that is nothing but "_hint" from being cut to an empty one.
        if (key.size() > 5 && key.endsWith(QLatin1String("_hint"))) {
            key.chop(5);
            hint = true;
        }
        if (!key.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString name = key.mid(prefix.size());
        // Widgets break lines at a line feed alone.
        const QString text = DecodeLangText(e.text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // The form's own title has the form name twice, as in "F_Help_F_Help", the same key
        // CaptureForm writes.
        if (name.compare(formName, Qt::CaseInsensitive) == 0) {
            if (hint)
                form->setToolTip(text);
            else
                form->setWindowTitle(text);
            continue;
        }
        // The component map is built at the first line that needs it, so a form without entries is
        // not walked at all.
        if (!componentsRead) {
            components = namedComponents(form);
            componentsRead = true;
        }
        QObject* c = components.value(name.toLower());
        if (!c)
            continue;
        if (e.kind == QLatin1String("TMenuItem")) {
            setCaption(c, text);
        } else if (e.kind == QLatin1String("TControl")) {
            if (hint)
                setHint(c, text);
            else
                setCaption(c, text);
            if (auto* w = qobject_cast<QWidget*>(c))
                w->update();
        }
    }
}

// Collects a form's texts under the keys ApplyToForm looks up: the form itself first, then its
// components in post-order.
void TZorvLanguages::CaptureForm(QWidget* form) {
    if (!form || isInternal(form))
        return;
    const QString formName = form->objectName();
    const QString prefix = formName + QLatin1Char('_');
    appendCaptured(prefix + formName, QStringLiteral("TControl"), form->windowTitle().left(MaxCapturedText));
    appendCaptured(prefix + formName + QLatin1String("_hint"), QStringLiteral("TControl"), form->toolTip());
    walkPostOrder(form, [&](QObject* o) {
        // Returning skips only this object; its named children have already been visited.
        if (isInternal(o) || showsData(o))
            return;
        const QString key = prefix + o->objectName();
        if (auto* a = qobject_cast<QAction*>(o)) {
            appendCaptured(key, QStringLiteral("TMenuItem"), a->text());
        } else if (auto* m = qobject_cast<QMenu*>(o)) {
            appendCaptured(key, QStringLiteral("TMenuItem"), m->title());
        } else if (auto* w = qobject_cast<QWidget*>(o)) {
            appendCaptured(key, QStringLiteral("TControl"), captionOf(w).left(MaxCapturedText));
            appendCaptured(key + QLatin1String("_hint"), QStringLiteral("TControl"), w->toolTip());
        }
    });
}

void TZorvLanguages::Translate(QWidget* form) {
    if (!CaptureMode) {
        ApplyToForm(form);
        return;
    }
    // True only until the first window is collected; reloading for each window would drop what was
    // captured before.
    if (CaptureFirst) {
        // Collection starts from the shipped file, so its messages and known captions are kept.
        CaptureFirst = false;
        LoadLanguage(QStringLiteral("default.txt"));
    }
    CaptureForm(form);
    PlayTone(1000, 50, QStringLiteral("WAVE_OFF"));
    PlayTone(50, 30, QStringLiteral("WAVE_OFF"));
    PlayTone(1000, 50, QStringLiteral("WAVE_OFF"));
}

void Translate(QWidget* window) {
    Languages().Translate(window);
}

// Installs the filter once, however often it is called. Before the application object exists it
// does nothing, and a later call can still install it. The application owns the filter.
void InstallAutoTranslate() {
    static AutoTranslateFilter* filter = nullptr;
    if (!filter && qApp) {
        filter = new AutoTranslateFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

} // namespace kalvero
