/*
 * Shows a centred label over the pane's viewport that says why the pane is empty. The search
 * signals set the state, and the category signal records whether All Categories is shown; update()
 * turns these two into a text, and an empty text hides the label. The event filter keeps the label
 * the size of the viewport.
 */
#include "gui/KeyboardPaneNotice.h"

#include "data/AllDataCategory.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLabel>
#include <QPalette>

namespace qel::vkpr::gui {

KeyboardPaneNotice::KeyboardPaneNotice(QAbstractScrollArea *pane)
    : QObject(pane)
    , pane(pane)
    , label(new QLabel(pane->viewport()))
{
    label->setObjectName(QStringLiteral("keyboardPaneNotice"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMargin(12);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);   // drops still reach the pane
    // The pane is greyed out while there is no keyboard; what to do about it must stay readable.
    QPalette palette = label->palette();
    // Disabled text colours take the active ones, so the label keeps its normal colours when the
    // greyed-out pane disables it as a child.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    label->setPalette(palette);
    pane->viewport()->installEventFilter(this);
    update();
}

QString KeyboardPaneNotice::text() const
{
    // A hidden label counts as no notice, whatever text it still holds.
    return label->isHidden() ? QString() : label->text();
}

QString KeyboardPaneNotice::searchingText()
{
    return tr("Looking for the keyboard…");
}

QString KeyboardPaneNotice::notFoundText()
{
    return tr("No keyboard answered: connect it by USB, switch it on and press Reload.");
}

QString KeyboardPaneNotice::chooseCategoryText()
{
    return tr("Choose a category above to see the keyboard's areas.");
}

void KeyboardPaneNotice::searchStarted()
{
    state = State::Searching;
    update();
}

void KeyboardPaneNotice::searchFinished(bool connected)
{
    state = connected ? State::Connected : State::NotFound;
    update();
}

void KeyboardPaneNotice::categoryChanged(const data::DataCategory *category)
{
    allCategories = category == data::AllDataCategory::instance();
    update();
}

bool KeyboardPaneNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pane->viewport() && event->type() == QEvent::Resize)
        label->setGeometry(pane->viewport()->rect());
    // The resize is only watched, never consumed, so the viewport still handles it.
    return QObject::eventFilter(watched, event);
}

void KeyboardPaneNotice::update()
{
    QString text;
    switch (state) {
    case State::Searching: text = searchingText(); break;
    case State::NotFound: text = notFoundText(); break;
    // Once connected, only All Categories needs a notice; a single category shows its own rows.
    case State::Connected: text = allCategories ? chooseCategoryText() : QString(); break;
    case State::Idle: break;
    }
    label->setText(text);
    label->setGeometry(pane->viewport()->rect());
    label->setVisible(!text.isEmpty());
}

}
