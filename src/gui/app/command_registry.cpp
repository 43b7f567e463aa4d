#include "gui/app/command_registry.h"

#include "gui/app/main_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QToolButton>

namespace pelko {

namespace {

// The command tables keep the English texts; the window shows them in the
// user's language.
QString translated(const QString& text)
{
    return text.isEmpty() ? text : QCoreApplication::translate("Command", text.toUtf8().constData());
}

}  // namespace

CommandRegistry::CommandRegistry(QMainWindow& window, std::function<TAVIForm&()> context)
    : window_(window), context_(std::move(context))
{
}

QAction* CommandRegistry::add(Command c)
{
    c.caption = translated(c.caption);
    c.hint = translated(c.hint);
    c.iconText = translated(c.iconText);
    c.undoName = translated(c.undoName);
    auto* a = new QAction(c.caption, &window_);
    a->setObjectName(c.id);
    if (!c.keys.isEmpty())
        a->setShortcuts(c.keys);
    a->setToolTip(c.hint.isEmpty() ? c.caption : c.hint);
    a->setStatusTip(a->toolTip());
    if (c.icon)
        a->setIcon(drawnIcon(*c.icon));
    if (!c.iconText.isEmpty())
        a->setIconText(c.iconText);
    a->setCheckable(c.checkable);
    if (c.execute) {
        const QString step = c.undoName.isEmpty() ? QString(c.caption).remove('&') : c.undoName;
        QObject::connect(a, &QAction::triggered, &window_,
                         [this, step, run = std::move(c.execute)](bool checked) {
                             TAVIForm& w = context_();
                             w.history().name(step);
                             run(w, checked);
                             w.history().forgetName();
                         });
    }
    entries_.push_back({c.enabled, a});
    return a;
}

QAction* CommandRegistry::action(const QString& id) const
{
    for (const Entry& e : entries_)
        if (e.action->objectName() == id)
            return e.action;
    return nullptr;
}

QString spokenCaption(const QString& caption)
{
    QString out;
    const QString text = caption.section(QLatin1Char('\t'), 0, 0);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

QList<QAction*> CommandRegistry::actions() const
{
    QList<QAction*> out;
    for (const Entry& e : entries_) out << e.action;
    return out;
}

QMenu* CommandRegistry::menu(const QString& name)
{
    QMenu*& menu = menus_[name];
    if (!menu) {
        menu = new QMenu(&window_);
        menu->setObjectName(name);
    }
    return menu;
}

QToolButton* CommandRegistry::button(const QString& name) const
{
    for (QToolButton* b : buttons_)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

void CommandRegistry::applyEnabling(const CommandEnabling& e)
{
    for (const Entry& entry : entries_)
        if (entry.rule)
            entry.action->setEnabled(entry.rule(e));
    for (QMenu* menu : following_) {
        bool any = false;
        for (const QAction* a : menu->actions()) any = any || (!a->isSeparator() && a->isEnabled());
        menu->setEnabled(any);
    }
}

}  // namespace pelko
