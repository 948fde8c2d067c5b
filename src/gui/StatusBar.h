// The window's status bar: which keyboard is connected, and one sentence about the last action.
#pragma once

#include <QStatusBar>

class QLabel;

namespace qel::vkpr::gui {

class StatusBar : public QStatusBar
{
    Q_OBJECT
    Q_DISABLE_COPY(StatusBar)

public:
    explicit StatusBar(QWidget *parent = nullptr);

    QString keyboardText() const;
    // The sentence about the last action (empty before the first).
    QString outcomeText() const { return lastOutcome; }

public slots:
    // "Ferro-B1, VK7-2-1"; an empty model shows "No keyboard".
    void showKeyboard(const QString &model, const QString &identifier);
    void showNoKeyboard();
    // Stays until the next action: a sentence read a minute later must still be there.
    void showOutcome(const QString &sentence);
    void retranslate();

private:
    QLabel *keyboard;
    QString model;
    QString identifier;
    QString lastOutcome;
};

}
