// A push button that runs a window action: enabled with it, triggering it, with its own short text.
#pragma once

#include <QPushButton>

class QAction;

namespace qel::vkpr::gui {

class ActionButton : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY(ActionButton)

public:
    explicit ActionButton(QWidget *parent = nullptr);

    // The button follows `action`'s enabled state and tool tip; a click triggers it.
    void setAction(QAction *action);
    QAction *action() const { return bound; }

private:
    void follow();

    QAction *bound = nullptr;
    QMetaObject::Connection clickConnection;
};

}
