// The window as assistive technology is given it: its QAccessible tree. Every control a person can
// reach has a name, the keyboard pane's rows read area, name and size, and the Keyboard menu's
// actions are found by name and run through their action interface.
#include "app/Settings.h"
#include "app/Timing.h"
#include "gui/CommandProgressIndicator.h"
#include "gui/KeyboardTreeView.h"
#include "gui/MainTabWidget.h"
#include "gui/MainWindow.h"
#include "gui/MessageDialog.h"
#include "gui_test_helper.h"
#include "midi/backend/MidiBackend.h"
#include "VirtualKeyboard.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QtTest>

#include <functional>
#include <memory>

using namespace qel::vkpr;

namespace {

// Roles of things a person operates; each needs a name to be told apart.
bool isControl(QAccessible::Role role)
{
    // Roles such as windows, panes, labels and separators fall to the default branch and are not
    // checked. Page tabs and menu items count as controls, so they must be named too.
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::ProgressBar:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
        return true;
    default:
        return false;
    }
}

// Depth first over the tree, without descending into item views' cells.
void walk(QAccessibleInterface *node, const std::function<void(QAccessibleInterface *)> &visit, int depth = 0)
{
    // A null child is skipped, and the depth cap of 40 stops the recursion on a very deep or
    // cyclic tree.
    if (!node || depth > 40)
        return;
    visit(node);
    // Item views are visited themselves, but their cells are not. Rows are checked separately in
    // keyboardRowsReadAreaNameAndSize.
    if (node->tableInterface())
        return;
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), visit, depth + 1);
}

// Looks only at direct children and returns the first match, or null when nothing matches or
// parent is null.
QAccessibleInterface *childNamed(QAccessibleInterface *parent, const QString &name)
{
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        // Ampersand mnemonic markers are stripped, so "&Keyboard" matches "Keyboard".
        if (child && child->text(QAccessible::Name).remove(QLatin1Char('&')) == name)
            return child;
    }
    return nullptr;
}

}

class Accessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        gui::MessageDialog::instance();
        // Uses the virtual MIDI backend, so the window talks to the simulated keyboard and no
        // hardware is needed.
        midi::MidiBackend::setCurrent(midi::MidiBackend::create(QStringLiteral("virtual")));
        // Scales every timing down tenfold and sets probeMs to 500, which shortens the keyboard
        // search in init.
        etc::Timing::current().scale(0.1);
        etc::Timing::current().probeMs = 500;
    }
    void init()
    {
        // A fresh simulated keyboard is created for each test.
        keyboard = sim::VirtualKeyboard::create(QStringLiteral("Ferro-B1"));
        QVERIFY(keyboard);
        // Stores one 1500-byte entry named Bossa Light, which keyboardRowsReadAreaNameAndSize
        // expects as the first Rhythm row.
        keyboard->keyboard().editMemory([](sim::Memory &memory) {
            memory.store(30, 0, QByteArray(1500, 'r'), QStringLiteral("Bossa Light"));
        });
        window = std::make_unique<gui::MainWindow>();
        window->resize(1000, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Tests start only after the window has finished searching and is connected; the search
        // may take up to 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(!window->isSearchingForKeyboard(), 10000);
        QVERIFY(window->isKeyboardConnected());
    }
    void cleanup()
    {
        // The window is destroyed first, then the keyboard it was connected to.
        window.reset();
        keyboard.reset();
    }

    void everyControlOnEveryPageHasAName();
    void keyboardRowsReadAreaNameAndSize();
    void backUpThroughTheKeyboardMenusActionInterface();

private:
    std::unique_ptr<sim::VirtualKeyboard> keyboard;
    std::unique_ptr<gui::MainWindow> window;
};

void Accessibility::everyControlOnEveryPageHasAName()
{
    // Every page, the ones offered only on request too.
    window->findChild<QCheckBox *>(QStringLiteral("checkBoxShowAllPages"))->setChecked(true);
    QStringList nameless;
    QStringList pagesSeen;
    // Each page in turn, as a person would tab through them.
    for (int index = 0; index < window->tabWidget()->count(); ++index) {
        window->tabWidget()->setCurrentIndex(index);
        pagesSeen << window->tabWidget()->tabText(index);
        walk(QAccessible::queryAccessibleInterface(window.get()), [&](QAccessibleInterface *node) {
            const auto *widget = qobject_cast<const QWidget *>(node->object());
            // Skips invisible nodes, hidden widgets (other pages' controls stay in the tree) and
            // roles that are not controls.
            if (node->state().invisible || (widget && !widget->isVisible()) || !isControl(node->role()))
                return;
            if (node->text(QAccessible::Name).trimmed().isEmpty()) {
                QObject *object = node->object();
                // The message names the control by object name, class and role number, so a
                // failure shows which control lacks a name.
                nameless << QStringLiteral("%1 (%2, role %3)")
                                .arg(object ? object->objectName() : QStringLiteral("?"),
                                     object ? QString::fromLatin1(object->metaObject()->className()) : QString())
                                .arg(int(node->role()));
            }
        });
    }
    // Controls visible on every page, such as the menu bar's items, are reported once rather than
    // once per page.
    nameless.removeDuplicates();
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QLatin1Char('\n'))));
    // Confirms that the Transfer page was among the pages walked.
    QVERIFY(pagesSeen.contains(QStringLiteral("Transfer")));

    // The status bar names the keyboard.
    bool keyboardNamed = false;
    walk(QAccessible::queryAccessibleInterface(window.get()), [&](QAccessibleInterface *node) {
        // Once found, the flag stays true for the rest of the walk.
        keyboardNamed = keyboardNamed || node->text(QAccessible::Name) == QStringLiteral("Keyboard: Ferro-B1, VK7-2-1");
    });
    QVERIFY(keyboardNamed);
}

void Accessibility::keyboardRowsReadAreaNameAndSize()
{
    auto *categories = window->findChild<QComboBox *>(QStringLiteral("comboBoxNormal"));
    categories->setCurrentIndex(categories->findText(QStringLiteral("Rhythm")));
    auto *view = window->findChild<gui::KeyboardTreeView *>(QStringLiteral("keyboardTreeView"));
    // Waits up to 20 s for the keyboard's contents to arrive and fill the first row.
    QTRY_COMPARE_WITH_TIMEOUT(view->rowText(0).trimmed(), QStringLiteral("Bossa Light"), 20000);
    QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(view);
    QVERIFY(tree && tree->tableInterface());
    QCOMPARE(tree->text(QAccessible::Name), QStringLiteral("Keyboard areas"));
    // Reads the Size column as the view formats it, so the expected accessible name does not
    // hard-code the size format.
    const QString size = view->rowText(0, gui::KeyboardTreeView::SizeColumn);
    QVERIFY(!size.isEmpty());
    // Each of the first three cells in a row reads the whole row, for example "Area 1, Bossa
    // Light, " followed by the size text.
    for (int column = 0; column < 3; ++column) {
        QAccessibleInterface *cell = tree->tableInterface()->cellAt(0, column);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Area 1, Bossa Light, %1").arg(size));
    }
    // An empty area reads "Area 2, empty" with no size. This is polled because later rows may fill
    // after the first one.
    QTRY_COMPARE_WITH_TIMEOUT(tree->tableInterface()->cellAt(1, 1)->text(QAccessible::Name),
                              QStringLiteral("Area 2, empty"), 20000);
}

void Accessibility::backUpThroughTheKeyboardMenusActionInterface()
{
    const QDir folder(etc::Settings::instance()->mainDataDirectory);
    // Existing backups are listed first, so the new file can be found by difference.
    const QStringList before = folder.entryList({QStringLiteral("*.AL7")}, QDir::Files);

    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window.get());
    QAccessibleInterface *bar = nullptr;
    // Takes the first menu bar met in depth-first order.
    walk(root, [&](QAccessibleInterface *node) {
        if (!bar && node->role() == QAccessible::MenuBar)
            bar = node;
    });
    QVERIFY(bar);
    QAccessibleInterface *keyboardMenuItem = childNamed(bar, QStringLiteral("Keyboard"));
    QVERIFY(keyboardMenuItem);
    // The menu's items are listed without opening it, as a screen reader lists them.
    QAccessibleInterface *menu = keyboardMenuItem->childCount() > 0 ? keyboardMenuItem->child(0) : nullptr;
    QVERIFY(menu);
    QStringList names;
    for (int i = 0; i < menu->childCount(); ++i) {
        // Separators are skipped, so names holds only the actions, in menu order.
        if (menu->child(i)->role() != QAccessible::Separator)
            names << menu->child(i)->text(QAccessible::Name);
    }
    QCOMPARE(names, (QStringList{"Send to Keyboard", "Receive to Computer", "Delete from Keyboard…",
                                 "Back Up Keyboard", "Restore Keyboard…", "Reload"}));

    QAccessibleInterface *backUp = childNamed(menu, QStringLiteral("Back Up Keyboard"));
    QVERIFY(backUp && backUp->actionInterface());
    QVERIFY(backUp->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QVERIFY(!backUp->state().disabled);
    // Runs the press action, the same path a screen reader uses, instead of clicking.
    backUp->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    // Allows up to 60 s for exactly one new .AL7 file to appear in the main data folder.
    QTRY_VERIFY_WITH_TIMEOUT(folder.entryList({QStringLiteral("*.AL7")}, QDir::Files).size() == before.size() + 1,
                             60000);
    QStringList added = folder.entryList({QStringLiteral("*.AL7")}, QDir::Files);
    for (const QString &name : before)
        added.removeAll(name);
    // The new name must be the keyboard model, an underscore, six digits, an underscore and four
    // digits. value(0) gives an empty string if nothing was added, which the message then prints.
    QVERIFY2(QRegularExpression(QStringLiteral("^Ferro-B1_\\d{6}_\\d{4}\\.AL7$")).match(added.value(0)).hasMatch(),
             qPrintable(added.value(0)));
    // Waits for the command's progress indicator to hide, so cleanup does not destroy the window
    // mid-command.
    QTRY_VERIFY_WITH_TIMEOUT(window->progressIndicator()->isHidden(), 20000);
}

VK_GUI_TEST_MAIN(Accessibility)
#include "tst_accessibility.moc"
