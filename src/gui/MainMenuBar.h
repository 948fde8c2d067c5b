// The window's menu bar: File, Keyboard, View and Help, over actions made elsewhere.
#pragma once

#include <QMenuBar>

class QAction;
class QTabWidget;

namespace qel::vkpr::gui {

class MainMenuBar : public QMenuBar
{
    Q_OBJECT
    Q_DISABLE_COPY(MainMenuBar)

public:
    // `keyboardActions` fill the Keyboard menu; `pages` are offered in View as they are in its tab bar;
    // `viewActions` (the MIDI log's toggle) follow them.
    MainMenuBar(const QList<QAction *> &keyboardActions, QTabWidget *pages, const QList<QAction *> &viewActions,
                QWidget *window);

    QMenu *fileMenu() const { return file; }
    QMenu *keyboardMenu() const { return keyboard; }
    QMenu *viewMenu() const { return view; }
    QMenu *helpMenu() const { return help; }
    // A menu of one page's own actions, placed before Help.
    QMenu *addPageMenu(const QString &title, const QList<QAction *> &actions);

public slots:
    void retranslate();

private:
    void fillPages();
    void openDataFolder();
    void openManual();
    void showAbout();

    QWidget *window;
    QTabWidget *tabs;
    QList<QAction *> viewExtras;
    QMenu *file;
    QMenu *keyboard;
    QMenu *view;
    QMenu *help;
    QAction *openFolder;
    QAction *quit;
    QAction *manual;
    QAction *about;
};

}
