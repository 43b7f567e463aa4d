// What a screen reader finds in the window: the frame strip as a list of
// cards made on request, its selection announced, and names and
// descriptions on the icon-only tool buttons.

#include <QAccessible>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "gui/app/frame_strip.h"
#include "gui/app/main_window.h"
#include "gui_fixtures.h"

using namespace pelko;
using namespace pelko::test;

namespace {

// The strip's announcements while the test listens (QAccessible passes
// nothing on while no assistive technology is active, and on the offscreen
// platform none can become active).
struct Heard {
    QAccessible::Event type;
    QString name;
};
std::vector<Heard> heard;

void listen(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    heard.push_back({event->type(), iface ? iface->text(QAccessible::Name) : QString()});
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::shared_ptr<FakeDialogs> dialogs_;
    std::unique_ptr<TAVIForm> form_;

    TAVIForm& window(int n)
    {
        dialogs_ = std::make_shared<FakeDialogs>();
        form_ = newProjectWindow(dir_.filePath(QStringLiteral("settings.ini")), dialogs_, ProjectOptions{});
        QStringList pictures;
        for (int i = 0; i < n; ++i)
            pictures << writePng(dir_.filePath(QStringLiteral("a%1.png").arg(i)), 20, 10,
                                 rgb(0x10, 0x80, 0xF0));
        form_->addPictures(pictures);
        return *form_;
    }

    static QString cardName(TAVIForm& form, int i, bool selected)
    {
        const int time = form.project().frames[std::size_t(i)].Time;
        return selected ? QStringLiteral("Frame %1, %2 msec, selected").arg(i + 1).arg(time)
                        : QStringLiteral("Frame %1, %2 msec").arg(i + 1).arg(time);
    }

private slots:
    void cleanup()
    {
        form_.reset();
        setStripAnnouncementSink(nullptr);
        heard.clear();
    }

    void theStripIsAListOfItsCards()
    {
        TAVIForm& form = window(3);
        form.project().frames[1].Time = 120;
        form.project().selection.selectOnly(1);
        form.mirrorProject(1);
        FrameStrip* strip = form.frameCards();
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(strip);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 3);

        QAccessibleInterface* second = list->child(1);
        QAccessibleInterface* first = list->child(0);
        QCOMPARE(second->text(QAccessible::Name), QStringLiteral("Frame 2, 120 msec, selected"));
        QCOMPARE(first->text(QAccessible::Name), cardName(form, 0, false));
        QCOMPARE(second->text(QAccessible::Description), QStringLiteral("a1.png"));
        QCOMPARE(second->role(), QAccessible::ListItem);
        QVERIFY(second->state().selectable && second->state().selected);
        QVERIFY(!first->state().selected);
        QCOMPARE(second->rect(), QRect(strip->mapToGlobal(FrameStrip::cardRect(1).topLeft()),
                                       QSize(kCardWidth, kCardHeight)));
        QCOMPARE(second->parent(), list);
        QCOMPARE(list->indexOfChild(second), 1);
        QCOMPARE(list->child(1), second);  // made once, kept
        const QPoint middle = second->rect().center();
        QCOMPARE(list->childAt(middle.x(), middle.y()), second);

        // the select action selects the card alone, as a click does
        QAccessibleInterface* third = list->child(2);
        QVERIFY(third->actionInterface());
        third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(form.project().selection.indices(), std::vector<int>{2});
        QCOMPARE(third->text(QAccessible::Name), cardName(form, 2, true));
        QCOMPARE(second->text(QAccessible::Name), QStringLiteral("Frame 2, 120 msec"));

        // a shorter list: the cards past its end are gone
        act(form, QStringLiteral("ActionDelete"))->trigger();
        QCOMPARE(list->childCount(), 2);
        QVERIFY(!list->child(2));
        QCOMPARE(list->child(1), second);
    }

    // Moving through the strip with the keys tells the focused card and the
    // selection's change, also what changed before anyone listened.
    void theSelectionIsAnnounced()
    {
        TAVIForm& form = window(3);
        form.project().selection.selectOnly(0);
        form.mirrorProject(0);
        FrameStrip* strip = form.frameCards();
        setStripAnnouncementSink(listen);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        strip->setFocus();
        QTRY_VERIFY(strip->hasFocus());
        heard.clear();
        QTest::keyClick(strip, Qt::Key_Down);
        QCOMPARE(form.project().selection.indices(), std::vector<int>{1});
        auto was = [](QAccessible::Event type, const QString& name) {
            return std::any_of(heard.begin(), heard.end(),
                               [&](const Heard& h) { return h.type == type && h.name == name; });
        };
        QVERIFY(was(QAccessible::Focus, cardName(form, 1, true)));
        QVERIFY(was(QAccessible::SelectionAdd, cardName(form, 1, true)));
        QVERIFY(was(QAccessible::SelectionRemove, cardName(form, 0, false)));

        // Select all names the cards it adds
        heard.clear();
        form.project().selection.selectAll(3);
        form.mirrorProject(0);
        QVERIFY(was(QAccessible::SelectionAdd, cardName(form, 0, true)));
        QVERIFY(!was(QAccessible::SelectionAdd, cardName(form, 1, true)));  // already selected
    }

    void toolButtonsHaveNamesAndDescriptions()
    {
        TAVIForm& form = window(1);
        int buttons = 0;
        for (int i = 0; i < TAVIForm::kToolBarCount; ++i)
            for (QToolButton* b : form.toolBar(i)->findChildren<QToolButton*>()) {
                if (b->objectName() == QLatin1String("qt_toolbar_ext_button"))
                    continue;
                QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b);
                QVERIFY2(!iface->text(QAccessible::Name).isEmpty(), qPrintable(b->toolTip()));
                QVERIFY2(!iface->text(QAccessible::Description).isEmpty(), qPrintable(b->toolTip()));
                QVERIFY2(!iface->text(QAccessible::Name).contains(QLatin1Char('&')),
                         qPrintable(b->toolTip()));
                ++buttons;
            }
        QVERIFY(buttons > 20);

        QAction* clone = act(form, QStringLiteral("ActionClone"));
        QWidget* cloneButton = form.toolBar(4)->widgetForAction(clone);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(cloneButton);
        QCOMPARE(iface->text(QAccessible::Name), QString(clone->text()).remove(QLatin1Char('&')));
        QCOMPARE(iface->text(QAccessible::Description), clone->toolTip());

        // a drop-down button: named by what it offers, described by its tip
        QToolButton* flip = form.toolButton(QStringLiteral("flipButton"));
        iface = QAccessible::queryAccessibleInterface(flip);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Flip frame"));
        QCOMPARE(iface->text(QAccessible::Description), flip->toolTip());
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
