#include "gui/app/frame_strip_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <iterator>

#include "gui/app/frame_strip.h"

namespace pelko {
namespace {

// Beyond this many cards changing at once (Select all), the strip says its
// selection changed instead of naming every card.
constexpr int kCardsNamed = 64;

// One card: made when asked for, it reads the project as it is now.
class CardAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CardAccessible(FrameStrip* strip, int index) : strip_(strip), index_(index) {}

    // the class's own (the action interface's tr would look in its context)
    static QString tr(const char* text) { return QCoreApplication::translate("pelko::CardAccessible", text); }

    int index() const { return index_; }

    bool isValid() const override { return strip_ && index_ < strip_->project().frames.count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return strip_ ? strip_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(strip_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        const FrameRecord& f = strip_->project().frames[std::size_t(index_)];
        if (t == QAccessible::Name)
            return (selected() ? tr("Frame %1, %2 msec, selected") : tr("Frame %1, %2 msec"))
                .arg(index_ + 1)
                .arg(f.Time);
        if (t == QAccessible::Description)
            return QFileInfo(QString::fromStdString(f.File)).fileName();
        return {};
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect card = FrameStrip::cardRect(index_);
        return {strip_->mapToGlobal(card.topLeft()), card.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = selected();
        s.focused = strip_->hasFocus() && strip_->project().selection.first() == index_;
        s.offscreen = !strip_->visibleRegion().intersects(FrameStrip::cardRect(index_));
        s.invisible = !strip_->isVisible();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // Select: the card alone, as a click selects it.
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override
    {
        if (!isValid() || (name != pressAction() && name != setFocusAction()))
            return;
        strip_->setFocus(Qt::OtherFocusReason);
        emit strip_->cardReleased(index_, Qt::NoModifier, Qt::LeftButton);
    }

private:
    bool selected() const { return strip_->project().selection.contains(index_); }

    QPointer<FrameStrip> strip_;
    int index_;
};

// The strip: a list with a child per frame, the cards' interfaces kept
// (registered with QAccessible, which owns them) by index.
class StripAccessible : public QAccessibleWidget {
public:
    explicit StripAccessible(FrameStrip* strip) : QAccessibleWidget(strip, QAccessible::List) {}

    static QString tr(const char* text)
    {
        return QCoreApplication::translate("pelko::StripAccessible", text);
    }
    ~StripAccessible() override { forgetCardsFrom(0); }

    FrameStrip* strip() const { return static_cast<FrameStrip*>(widget()); }

    int childCount() const override { return strip()->project().frames.count(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (const auto id = cards_.constFind(index); id != cards_.constEnd())
            return QAccessible::accessibleInterface(*id);
        auto* card = new CardAccessible(strip(), index);
        cards_.insert(index, QAccessible::registerAccessibleInterface(card));
        return card;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* card = dynamic_cast<const CardAccessible*>(child);
        return card && card->isValid() && cards_.contains(card->index()) ? card->index() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const int i = strip()->cardAt(strip()->mapFromGlobal(QPoint(x, y)));
        return i >= 0 ? child(i) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        const int current = strip()->project().selection.first();
        return strip()->hasFocus() && current >= 0 ? child(current) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        if (s.isEmpty() && t == QAccessible::Name)
            return tr("Frames");
        if (s.isEmpty() && t == QAccessible::Description)
            return tr("The arrow keys, Home and End select a frame; Delete deletes the selected frames");
        return s;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiSelectable = true;
        return s;
    }

    // The cards past the end of a shorter list are gone.
    void forgetCardsFrom(int count)
    {
        for (auto it = cards_.begin(); it != cards_.end();) {
            if (it.key() >= count) {
                QAccessible::deleteAccessibleInterface(it.value());
                it = cards_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    mutable QHash<int, QAccessible::Id> cards_;
};

QAccessibleInterface* stripFactory(const QString&, QObject* object)
{
    if (auto* strip = qobject_cast<FrameStrip*>(object))
        return new StripAccessible(strip);
    return nullptr;
}

StripAccessible* stripInterface(FrameStrip& strip)
{
    return dynamic_cast<StripAccessible*>(QAccessible::queryAccessibleInterface(&strip));
}

StripAnnouncementSink announcementSink = nullptr;

bool listened()
{
    return announcementSink || QAccessible::isActive();
}

void send(QAccessibleInterface* iface, QAccessible::Event type)
{
    if (!iface)
        return;
    QAccessibleEvent event(iface, type);
    if (announcementSink)
        announcementSink(&event);
    else
        QAccessible::updateAccessibility(&event);
}

}  // namespace

void installFrameStripAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(stripFactory);
        return true;
    }();
    (void)installed;
}

void setStripAnnouncementSink(StripAnnouncementSink sink)
{
    announcementSink = sink;
}

void announceStripChanges(FrameStrip& strip, StripAnnounced& announced)
{
    const Project& project = strip.project();
    StripAnnounced now{project.frames.count(), project.selection.indices(), project.selection.first()};
    std::sort(now.selection.begin(), now.selection.end());
    StripAccessible* list = listened() ? stripInterface(strip) : nullptr;
    if (!list) {
        announced = std::move(now);
        return;
    }

    if (project.frames.count() != announced.count) {
        list->forgetCardsFrom(project.frames.count());
        send(list, QAccessible::ObjectReorder);
    }
    std::vector<int> added, removed;
    std::set_difference(now.selection.begin(), now.selection.end(), announced.selection.begin(),
                        announced.selection.end(), std::back_inserter(added));
    std::set_difference(announced.selection.begin(), announced.selection.end(), now.selection.begin(),
                        now.selection.end(), std::back_inserter(removed));
    if (added.size() + removed.size() > std::size_t(kCardsNamed)) {
        send(list, QAccessible::SelectionWithin);
    } else {
        for (int i : removed) {
            send(list->child(i), QAccessible::SelectionRemove);
            send(list->child(i), QAccessible::NameChanged);
        }
        for (int i : added) {
            send(list->child(i), QAccessible::SelectionAdd);
            send(list->child(i), QAccessible::NameChanged);
        }
    }
    if (now.current != announced.current && now.current >= 0 && strip.hasFocus())
        send(list->child(now.current), QAccessible::Focus);
    announced = std::move(now);
}

void announceFocusedCard(FrameStrip& strip)
{
    if (!listened())
        return;
    if (StripAccessible* list = stripInterface(strip))
        send(list->focusChild(), QAccessible::Focus);
}

}  // namespace pelko
