// One line of text over the keyboard pane that says why it is empty: the keyboard is being looked for,
// none answered (and what to do), or "All Categories" lists no areas.
#pragma once

#include <QObject>
#include <QString>

class QAbstractScrollArea;
class QLabel;

namespace qel::vkpr::data {
class DataCategory;
}

namespace qel::vkpr::gui {

class KeyboardPaneNotice : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(KeyboardPaneNotice)

public:
    // Shows its text centred in the pane's viewport, above the (empty) rows.
    explicit KeyboardPaneNotice(QAbstractScrollArea *pane);

    QString text() const;

    static QString searchingText();
    static QString notFoundText();
    static QString chooseCategoryText();

public slots:
    void searchStarted();
    void searchFinished(bool connected);
    void categoryChanged(const qel::vkpr::data::DataCategory *category);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class State { Idle, Searching, NotFound, Connected };
    void update();

    QAbstractScrollArea *pane;
    QLabel *label;
    State state = State::Idle;
    bool allCategories = false;
};

}
