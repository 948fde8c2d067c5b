// A push button that runs a window action.
#include "gui/ActionButton.h"

#include <QAction>

namespace qel::vkpr::gui {

ActionButton::ActionButton(QWidget *parent)
    : QPushButton(parent)
{
}

void ActionButton::setAction(QAction *action)
{
    if (bound) {
        disconnect(bound, nullptr, this, nullptr);
        disconnect(clickConnection);
    }
    bound = action;
    clickConnection = connect(this, &QPushButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, this, &ActionButton::follow);
    follow();
}

void ActionButton::follow()
{
    setEnabled(bound->isEnabled());
    // The button's text is an arrow and a verb; a screen reader hears the whole action.
    setAccessibleName(bound->text().remove(QLatin1Char('&')).remove(QStringLiteral("…")));
    setToolTip(bound->toolTip());
}

}
