// The window's status bar.
#include "gui/StatusBar.h"

#include <QLabel>

namespace qel::vkpr::gui {

StatusBar::StatusBar(QWidget *parent)
    : QStatusBar(parent)
    , keyboard(new QLabel(this))
{
    setObjectName(QStringLiteral("statusBar"));
    keyboard->setObjectName(QStringLiteral("statusKeyboard"));
    // A permanent widget sits at the right and is not covered by showMessage.
    addPermanentWidget(keyboard);
    retranslate();
}

QString StatusBar::keyboardText() const
{
    return keyboard->text();
}

void StatusBar::showKeyboard(const QString &modelName, const QString &identifierText)
{
    // Both values are trimmed, so a model of only spaces counts as empty and shows "No keyboard".
    model = modelName.trimmed();
    identifier = identifierText.trimmed();
    retranslate();
}

void StatusBar::showNoKeyboard()
{
    showKeyboard(QString(), QString());
}

void StatusBar::showOutcome(const QString &sentence)
{
    lastOutcome = sentence;
    // With no timeout the message stays until another message replaces it or it is cleared.
    showMessage(sentence);
    // Screen readers announce a changed accessible name of the bar.
    setAccessibleDescription(sentence);
}

void StatusBar::retranslate()
{
    QString text;
    // Example: model "Ferro-B1" with identifier "VK7-2-1" shows "Ferro-B1, VK7-2-1". With an empty
    // identifier only the model shows, and with an empty model neither value shows.
    if (model.isEmpty())
        text = tr("No keyboard");
    else if (identifier.isEmpty())
        text = model;
    else
        text = tr("%1, %2", "model, identifier").arg(model, identifier);
    keyboard->setText(text);
    keyboard->setAccessibleName(tr("Keyboard: %1").arg(text));
    setAccessibleName(tr("Status"));
}

}
