// The documentation's pictures, taken from the running demo window.
#include "PictureTour.h"

#include "DemoKeyboard.h"
#include "app/Settings.h"
#include "comm/AbstractCommand.h"
#include "comm/ExpectedArea.h"
#include "comm/KeyboardCommunicator.h"
#include "data/KeyboardInfo.h"
#include "data/RhythmDataCategory.h"
#include "gui/AudioPage.h"
#include "gui/CommandProgressIndicator.h"
#include "gui/KeyboardTreeView.h"
#include "gui/LocalTreeView.h"
#include "gui/MainTabWidget.h"
#include "gui/MainWindow.h"
#include "gui/MessageDialog.h"
#include "gui/MidiLogModel.h"
#include "gui/MidiLogPanel.h"
#include "gui/PackageEditPage.h"
#include "gui/PackageTransferPage.h"
#include "gui/PcTreeView.h"
#include "gui/PcWaveTreeView.h"
#include "gui/VaultPage.h"
#include "midi/sysex/MessageType.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

namespace qel::vkpr::demo {

namespace {

// "PackageEdit" -> "package-edit": picture names from object names, the same in every language.
QString dashed(QString name)
{
    name.replace(QRegularExpression(QStringLiteral("(.)([A-Z])")), QStringLiteral("\\1-\\2"));
    return name.toLower();
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The sample package open on the Package Edit page and chosen on the Package Transfer page.
void showSamplePackage(QWidget *page, const QString &path)
{
    if (auto *edit = qobject_cast<gui::PackageEditPage *>(page)) {
        edit->openPackage(path);
        edit->setCategory(data::RhythmDataCategory::instance());
    } else if (auto *transfer = qobject_cast<gui::PackageTransferPage *>(page)) {
        QAbstractItemView *files = transfer->packageFileView();
        const QModelIndexList found = files->model()->match(files->model()->index(0, 0), gui::LocalTreeView::PathRole,
                                                            QFileInfo(path).fileName(), 1, Qt::MatchEndsWith);
        if (!found.isEmpty())
            files->setCurrentIndex(found.first());
    }
}

// The Audio page with a computer file chosen, so that Import is offered.
void showSampleSelection(QWidget *page)
{
    if (auto *audio = qobject_cast<gui::AudioPage *>(page)) {
        QAbstractItemView *files = audio->pcWaveView();
        if (files->model()->rowCount() > 0)
            files->setCurrentIndex(files->model()->index(0, 0));
    }
}

// The Vault page with a snapshot of the demo keyboard opened, and its differences from the
// keyboard after a sample rhythm went to the first empty rhythm area.
void showSnapshot(QWidget *page)
{
    auto *vault = qobject_cast<gui::VaultPage *>(page);
    if (!vault || !vault->takeSnapshotAction()->isEnabled())
        return;
    const auto waitFor = [](auto *sender, auto signal) {
        QEventLoop loop;
        QObject::connect(sender, signal, &loop, [&loop] { loop.quit(); });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        return loop.exec();
    };
    vault->takeSnapshotAction()->trigger();
    waitFor(vault, &gui::VaultPage::snapshotFinished);
    settle(800);  // the progress panel hides

    gui::KeyboardTreeView *pane = vault->keyboardView();
    pane->reload(data::RhythmDataCategory::instance());
    const QString sample = QDir(etc::Settings::instance()->mainDataDirectory).filePath(QStringLiteral("Sample Rhythm 02.AC7"));
    int empty = -1;
    for (int row = 0; row < 12 && empty < 0 && QFileInfo::exists(sample); ++row) {
        for (int wait = 0; wait < 100 && pane->rowText(row) == QLatin1String(gui::KeyboardTreeView::loadingText); ++wait)
            settle(50);
        if (pane->rowText(row).isEmpty())
            empty = row;
    }
    if (empty >= 0) {
        pane->sendFiles(empty, {sample});
        waitFor(pane, &gui::KeyboardTreeView::commandFinished);
        settle(800);
    }
    vault->snapshotList()->clearSelection();
    if (vault->snapshotList()->topLevelItemCount() > 0)
        vault->snapshotList()->topLevelItem(0)->setSelected(true);
    if (empty >= 0) {
        vault->compareAction()->trigger();
        waitFor(vault, &gui::VaultPage::snapshotFinished);
        settle(800);
        vault->snapshotList()->clearSelection();
        vault->snapshotList()->topLevelItem(vault->snapshotList()->topLevelItemCount() - 1)->setSelected(true);
    }
}

}

PictureTour::PictureTour(gui::MainWindow &window, const QDir &target) : window(window), target(target) {}

void PictureTour::run()
{
    pages();
    menus();
    history();
    midiLog();
}

void PictureTour::save(const QString &name)
{
    window.grab().save(target.filePath(name + QStringLiteral(".png")));
}

void PictureTour::pages()
{
    QTabWidget *tabs = window.tabWidget();
    // The Transfer page with a category both panes list.
    if (auto *categories = window.findChild<QComboBox *>(QStringLiteral("comboBoxNormal")))
        categories->setCurrentIndex(qMax(0, categories->findText(data::RhythmDataCategory::instance()->translatedName())));
    const QString samplePackage =
        QDir(etc::Settings::instance()->mainDataDirectory).filePath(QLatin1String(DemoKeyboard::SamplePackage));
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        settle(500);  // lets the page's panes load what they show
        showSnapshot(tabs->widget(i));
        if (QFileInfo::exists(samplePackage)) {
            showSamplePackage(tabs->widget(i), samplePackage);
            settle(200);
        }
        showSampleSelection(tabs->widget(i));
        // "tabPackageEdit" -> package-edit.png: named after the page, not its (translated) title
        save(dashed(tabs->widget(i)->objectName().mid(3)));
    }
}

// Each named menu of the menu bar open over the Transfer page ("menuKeyboard" -> menu-keyboard.png).
void PictureTour::menus()
{
    window.tabWidget()->setCurrentIndex(0);
    settle(300);
    QMenuBar *bar = window.menuBar();
    for (QAction *action : bar->actions()) {
        QMenu *menu = action->menu();
        if (!menu || !action->isVisible() || !menu->objectName().startsWith(QLatin1String("menu")))
            continue;
        const QPoint at = bar->mapTo(&window, bar->actionGeometry(action).bottomLeft());
        menu->popup(window.mapToGlobal(at));  // menus filled as they open are filled now
        settle(300);
        // A menu is a window of its own: drawn over the window's picture where it opens.
        QImage picture = window.grab().toImage();
        {
            QPainter painter(&picture);
            painter.drawPixmap(at, menu->grab());
        }
        menu->hide();
        picture.save(target.filePath(QStringLiteral("menu-%1.png").arg(dashed(menu->objectName().mid(4)))));
    }
}

// The Transfer page, its computer pane on History, after the first sample was sent over the first
// area (the replace question answered yes): History holds what the area held.
void PictureTour::history()
{
    auto *files = window.findChild<QTabWidget *>(QStringLiteral("tabWidgetPcFiles"));
    auto *computer = window.findChild<QAbstractItemView *>(QStringLiteral("pcTreeView"));
    auto *keyboard = window.findChild<gui::KeyboardTreeView *>(QStringLiteral("keyboardTreeView"));
    if (!files || !computer || !keyboard)
        return;
    window.tabWidget()->setCurrentIndex(0);
    settle(300);
    // Over an occupied area, so that there is something to keep.
    if (computer->model()->rowCount() > 0 && !keyboard->rowText(0).isEmpty()) {
        gui::MessageDialog::setBoxRunner([](QMessageBox &box) {
            return int(box.icon() == QMessageBox::Question ? QMessageBox::Yes : QMessageBox::Ok);
        });
        keyboard->sendFiles(0, {computer->model()->index(0, 0).data(gui::LocalTreeView::PathRole).toString()});
        // The series starts, then ends and its panel hides.
        for (int waited = 0; waited < 5000 && window.progressIndicator()->isHidden(); waited += 50)
            settle(50);
        for (int waited = 0; waited < 30000 && !window.progressIndicator()->isHidden(); waited += 100)
            settle(100);
        settle(500);
        gui::MessageDialog::setBoxRunner({});
        // What the window says after the send, where it says it.
        if (auto *status = window.findChild<QStatusBar *>(); status && status->isVisible()) {
            // Wide enough for the whole sentence beside the keyboard's name.
            const QSize size = window.size();
            window.resize(1024, size.height());
            settle(300);
            save(QStringLiteral("status-bar"));
            window.resize(size);
            settle(300);
        }
    }
    files->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("tabPcHistory")));
    settle(500);
    save(QStringLiteral("history"));
    files->setCurrentIndex(0);
}

// The MIDI log under the Transfer page, after the first rhythm was received.
void PictureTour::midiLog()
{
    window.tabWidget()->setCurrentIndex(0);
    window.resize(1000, 760);
    window.midiLogPanel()->show();
    QEventLoop received;
    const int firstRhythm = data::KeyboardInfo::currentProfile()->firstAreaIndex(data::RhythmDataCategory::instance());
    auto command = window.communicator()->registerBulkReceiveCommand(data::RhythmDataCategory::instance()->number(),
                                                                     firstRhythm, QString(), comm::ExpectedArea{});
    if (command)
        QObject::connect(command.data(), qOverload<QVariant>(&comm::AbstractCommand::finished), &received,
                         [&received] { QTimer::singleShot(2000, &received, &QEventLoop::quit); });
    QTimer::singleShot(command ? 20000 : 500, &received, &QEventLoop::quit);
    received.exec();
    // Queued without a pane, the receive has no progress panel whose hiding would free the tabs.
    window.tabWidget()->enableAllTab();
    gui::MidiLogPanel *log = window.midiLogPanel();
    log->takeNewEntries();
    // From the request of the rhythm's data on.
    if (auto *view = log->findChild<QTableView *>(QStringLiteral("midiLogView"))) {
        for (int row = 0; row < log->model()->rowCount(); ++row) {
            if (log->model()->entry(row).type == sysex::MessageType::HBR) {
                view->scrollTo(log->model()->index(row, 0), QAbstractItemView::PositionAtTop);
                break;
            }
        }
    }
    save(QStringLiteral("midi-log"));
}

}
