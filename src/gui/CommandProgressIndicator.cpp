// The progress panel: the running command's bar, the count of queued commands, and Cancel.
#include "gui/CommandProgressIndicator.h"

#include "app/Timing.h"
#include "comm/AreaDeleteCommandInfo.h"
#include "comm/BulkSendCommandInfo.h"
#include "gui/MessageDialog.h"
#include "ui_CommandProgressIndicator.h"

#include <QHideEvent>
#include <QShowEvent>

namespace qel::vkpr::gui {

// The single-shot timer hides the panel. Every hide of the panel through hided resets the counts
// to 0/0, so the next batch counts from zero. The initial 0/0 already counts as finished and
// starts the hide timer.
CommandProgressIndicator::CommandProgressIndicator(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::CommandProgressIndicator>())
{
    ui->setupUi(this);
    hideTimer.setSingleShot(true);
    connect(&hideTimer, &QTimer::timeout, this, &QWidget::hide);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CommandProgressIndicator::requestCancel);
    connect(this, &CommandProgressIndicator::hided, this, &CommandProgressIndicator::resetCommandCount);
    setCommandCount(0, 0);
}

CommandProgressIndicator::~CommandProgressIndicator() = default;

// The two info types give their name field, any other value convertible to a string gives that
// text, and anything else gives an empty title.
QString CommandProgressIndicator::titleOf(const QVariant &info)
{
    if (info.userType() == qMetaTypeId<comm::BulkSendCommandInfo>())
        return info.value<comm::BulkSendCommandInfo>().name;
    if (info.userType() == qMetaTypeId<comm::AreaDeleteCommandInfo>())
        return info.value<comm::AreaDeleteCommandInfo>().name;
    return info.canConvert<QString>() ? info.toString() : QString();
}

bool CommandProgressIndicator::isTotalProgressShown() const
{
    return !ui->totalProgressWidget->isHidden();
}

bool CommandProgressIndicator::isCancelEnabled() const
{
    return ui->cancelButton->isEnabled();
}

int CommandProgressIndicator::progressValue() const
{
    return ui->currentProgressBar->value();
}

QString CommandProgressIndicator::progressFormat() const
{
    return ui->currentProgressBar->format();
}

QString CommandProgressIndicator::commandCountText() const
{
    return ui->commandCountProgressBar->format();
}

// Cancel is enabled, and the total-progress part is shown with a 10-pixel spacer.
void CommandProgressIndicator::start(const QString &title)
{
    ui->cancelButton->setEnabled(true);
    showTotalProgress();
    setTotalSpacerWidth(10);
    begin(title);
}

void CommandProgressIndicator::start(const QVariant &title)
{
    start(titleOf(title));
}

// The total-progress part and its spacer collapse. The Cancel button is left in whatever state it
// was in.
void CommandProgressIndicator::startWithoutTotalProgress(const QString &title)
{
    hideTotalProgress();
    setTotalSpacerWidth(0);
    begin(title);
}

void CommandProgressIndicator::startWithoutTotalProgress(const QVariant &title)
{
    startWithoutTotalProgress(titleOf(title));
}

void CommandProgressIndicator::begin(const QString &title)
{
    // Stopping a pending hide keeps a command that starts just after the count completed from
    // having its panel vanish. QProgressBar replaces %p with the percentage, as in "Importing
    // "a.wav"    (40%)".
    hideTimer.stop();
    ui->currentProgressBar->setFormat(title + QStringLiteral("    (%p%)"));
    ui->currentProgressBar->setValue(0);
    show();
}

void CommandProgressIndicator::setTotalSpacerWidth(int width)
{
    ui->totalSpacer->changeSize(width, 10, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // Invalidating the layout makes the changed spacer size take effect.
    ui->totalLayout->invalidate();
}

// Example: 3 of 5 sets the range 0..5, the value 3 and the text "3/5"; 0/0 gives the range 0..1,
// the value 0 and the text "0/0". Once current reaches max, the panel hides after panelHideMs
// unless begin stops the timer first.
void CommandProgressIndicator::setCommandCount(int currentCount, int maxCount)
{
    // A 0..0 range would turn the bar into a busy indicator.
    ui->commandCountProgressBar->setRange(0, qMax(maxCount, 1));
    ui->commandCountProgressBar->setValue(qBound(0, currentCount, qMax(maxCount, 1)));
    ui->commandCountProgressBar->setFormat(QStringLiteral("%1/%2").arg(currentCount).arg(maxCount));
    if (currentCount >= maxCount)
        hideTimer.start(etc::Timing::current().panelHideMs);
}

void CommandProgressIndicator::resetCommandCount()
{
    current = max = 0;
    setCommandCount(0, 0);
}

// max counts registered commands and current counts finished ones. Calling setCommandCount
// directly changes only the bar, not these two fields.
void CommandProgressIndicator::incrementCommandCountMax()
{
    ++max;
    setCommandCount(current, max);
}

void CommandProgressIndicator::incrementCommandCountCurrent()
{
    ++current;
    setCommandCount(current, max);
}

void CommandProgressIndicator::setProgressValue(int value)
{
    QProgressBar *bar = ui->currentProgressBar;
    // Out-of-range values are clamped to the bar's range rather than passed on.
    bar->setValue(qBound(bar->minimum(), value, bar->maximum()));
}

// Example: with a 0..100 bar, done 750 of total 1000 gives 75. A negative done, or a total of zero
// or less, gives 0, and done at or past a positive total gives the maximum.
void CommandProgressIndicator::setProgressValue(int done, int total)
{
    QProgressBar *bar = ui->currentProgressBar;
    int value = 0;
    if (done >= 0 && done < total)
        value = int(qint64(bar->maximum()) * done / total);  // byte counts times the range overflow int
    else if (done >= total && total > 0)
        value = bar->maximum();
    bar->setValue(value);
}

void CommandProgressIndicator::hideTotalProgress()
{
    ui->totalProgressWidget->hide();
}

void CommandProgressIndicator::showTotalProgress()
{
    ui->totalProgressWidget->show();
}

void CommandProgressIndicator::disableCancelButton()
{
    ui->cancelButton->setEnabled(false);
}

// The command is suspended while the confirmation is open and resumed afterwards whatever the
// answer. Cancel is emitted only on confirmation, before the resume.
void CommandProgressIndicator::requestCancel()
{
    emit suspendChangeRequested(true);
    if (MessageDialog::confirmCancel(this, &CommandProgressIndicator::hided))
        emit cancelRequested();
    emit suspendChangeRequested(false);
}

// Cancels at once, with no suspend and no question.
void CommandProgressIndicator::requestCancelWithoutConfirm()
{
    emit cancelRequested();
}

void CommandProgressIndicator::hideWithDelay(int delayTime)
{
    // Restarting replaces any pending delay, including the one set by the count completing.
    hideTimer.start(delayTime);
}

void CommandProgressIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // showed is emitted only when the base class accepted the event.
    if (event->isAccepted())
        emit showed();
}

void CommandProgressIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Only the panel's own hide ends a batch; a window being closed or minimised does not.
    if (!event->spontaneous() && event->isAccepted() && isHidden())
        emit hided();
}

// On a language change the generated UI is retranslated before the base class sees the event.
void CommandProgressIndicator::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

}
