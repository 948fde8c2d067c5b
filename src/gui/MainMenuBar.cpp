// The window's menu bar.
#include "gui/MainMenuBar.h"

#include "app/Settings.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTabWidget>
#include <QUrl>

namespace qel::vkpr::gui {

// The four menus start with empty titles and every action with no text, because retranslate() at
// the end sets all the visible texts, both now and when the window retranslates on a language
// change.
MainMenuBar::MainMenuBar(const QList<QAction *> &keyboardActions, QTabWidget *pages, const QList<QAction *> &viewActions,
                         QWidget *parentWindow)
    : QMenuBar(parentWindow)
    , window(parentWindow)
    , tabs(pages)
    , viewExtras(viewActions)
    , file(addMenu(QString()))
    , keyboard(addMenu(QString()))
    , view(addMenu(QString()))
    , help(addMenu(QString()))
    , openFolder(new QAction(this))
    , quit(new QAction(this))
    , manual(new QAction(this))
    , about(new QAction(this))
{
    setObjectName(QStringLiteral("menubar"));
    file->setObjectName(QStringLiteral("menuFile"));
    keyboard->setObjectName(QStringLiteral("menuKeyboard"));
    view->setObjectName(QStringLiteral("menuView"));
    help->setObjectName(QStringLiteral("menuHelp"));

    file->addAction(openFolder);
    file->addSeparator();
    file->addAction(quit);
    // QuitRole and AboutRole let Qt move these two actions into the platform's application menu
    // where it has one, so they can leave the File and Help menus there.
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);
    connect(openFolder, &QAction::triggered, this, &MainMenuBar::openDataFolder);
    // Quit asks the window to close rather than ending the program, so the window's close handling
    // still runs and can refuse.
    connect(quit, &QAction::triggered, window, &QWidget::close);

    // The keyboard actions are grouped by position: the first three, the next two, then all the
    // rest, with a separator between groups. QList::mid past the end gives an empty list, so a
    // shorter list leaves the later groups empty.
    keyboard->addActions(keyboardActions.mid(0, 3));
    keyboard->addSeparator();
    keyboard->addActions(keyboardActions.mid(3, 2));
    keyboard->addSeparator();
    keyboard->addActions(keyboardActions.mid(5));

    // The pages offered change with the Preference switch: listed as they are when the menu opens.
    connect(view, &QMenu::aboutToShow, this, &MainMenuBar::fillPages);
    // Filled once now as well, so the View menu holds its page entries before it is first opened.
    fillPages();

    help->addAction(manual);
    help->addAction(about);
    manual->setShortcut(QKeySequence::HelpContents);
    about->setMenuRole(QAction::AboutRole);
    connect(manual, &QAction::triggered, this, &MainMenuBar::openManual);
    connect(about, &QAction::triggered, this, &MainMenuBar::showAbout);
    retranslate();
}

QMenu *MainMenuBar::addPageMenu(const QString &title, const QList<QAction *> &actions)
{
    auto *menu = new QMenu(title, this);
    menu->addActions(actions);
    // Inserted before Help's menu action, so Help stays the last menu however many page menus are
    // added.
    insertMenu(help->menuAction(), menu);
    return menu;
}

void MainMenuBar::retranslate()
{
    file->setTitle(tr("&File"));
    keyboard->setTitle(tr("&Keyboard"));
    view->setTitle(tr("&View"));
    help->setTitle(tr("&Help"));
    openFolder->setText(tr("Open Data Folder"));
    openFolder->setToolTip(tr("Show the folder of user data files in the file manager"));
    quit->setText(tr("Quit"));
    manual->setText(tr("Manual"));
    about->setText(tr("About"));
}

void MainMenuBar::fillPages()
{
    // QMenu::clear() deletes the entries the menu created itself with addAction(text); viewExtras
    // belong elsewhere and are only detached, then added again below.
    view->clear();
    // The group makes the page entries exclusive, so only the current page's entry shows as
    // checked.
    auto *group = new QActionGroup(view);
    for (int index = 0; index < tabs->count(); ++index) {
        QWidget *page = tabs->widget(index);
        // Tab texts may carry '&' mnemonics, which are stripped for the menu: "&Backup" becomes
        // "Backup".
        QAction *action = view->addAction(tabs->tabText(index).remove(QLatin1Char('&')));
        action->setCheckable(true);
        action->setChecked(page == tabs->currentWidget());
        action->setEnabled(tabs->isTabEnabled(index));
        // The entry at tab index n gets Alt plus the digit n+1: index 0 gets Alt+1 and index 2
        // gets Alt+3.
        action->setShortcut(QKeySequence(Qt::ALT | (Qt::Key_1 + index)));
        group->addAction(action);
        // The lambda captures the page widget rather than its index, so it still selects the right
        // page after tabs are inserted or removed.
        connect(action, &QAction::triggered, tabs, [this, page] { tabs->setCurrentWidget(page); });
    }
    view->addSeparator();
    view->addActions(viewExtras);
}

void MainMenuBar::openDataFolder()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(etc::Settings::instance()->mainDataDirectory));
}

// Tries the path relative to the executable's folder first. Only when VK_SOURCE_README is defined
// at build time does it fall back to that path. Whichever is tried, a failure message names the
// installed location.
void MainMenuBar::openManual()
{
    // Installed beside the program's other documents; the source tree's copy when run from a build.
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/doc/vaultkeeper/README.md"));
    QString path = installed;
#ifdef VK_SOURCE_README
    if (!QFileInfo::exists(path))
        path = QStringLiteral(VK_SOURCE_README);
#endif
    if (!QFileInfo::exists(path) || !QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())))
        QMessageBox::information(window, tr("Manual"), tr("The manual is not installed; it is %1.").arg(installed));
}

void MainMenuBar::showAbout()
{
    // The version text comes from the VK_VERSION macro set at build time.
    QMessageBox::about(window, tr("About"),
                       tr("ORVEN Vault Keeper for Ferro %1\nA librarian for the Ferro keyboards.\n"
                          "Licence: MIT.")
                           .arg(QStringLiteral(VK_VERSION)));
}

}
