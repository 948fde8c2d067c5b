// The main window's tab widget: greys out the other pages while a long command runs, and offers or
// withdraws pages while keeping them in the form's order.
#pragma once

#include <QList>
#include <QPointer>
#include <QTabWidget>

namespace qel::vkpr::gui {

class MainTabWidget : public QTabWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(MainTabWidget)

public:
    explicit MainTabWidget(QWidget *parent = nullptr);

    // Remembers the pages present now, their order and tab texts; call once the form is built.
    void rememberPages();
    // Shows or removes the tab of a remembered page; a page shown again takes its old place.
    void setPageOffered(QWidget *page, bool offered);
    bool isPageOffered(QWidget *page) const { return indexOf(page) >= 0; }

public slots:
    void disableTabWithoutCurrent();
    void enableAllTab();

private:
    struct Page
    {
        QPointer<QWidget> widget;
        QString text;
    };
    QList<Page> pages;
    bool busy = false;
};

}
