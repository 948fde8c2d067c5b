// The progress panel: the running command's bar, the count of queued commands, and Cancel.
#pragma once

#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <memory>

namespace Ui {
class CommandProgressIndicator;
}

namespace qel::vkpr::gui {

class CommandProgressIndicator : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(CommandProgressIndicator)

public:
    explicit CommandProgressIndicator(QWidget *parent = nullptr);
    ~CommandProgressIndicator() override;

    // The title a command's start information carries (its label, or the text itself).
    static QString titleOf(const QVariant &info);

    int commandCountCurrent() const { return current; }
    int commandCountMax() const { return max; }
    bool isTotalProgressShown() const;
    bool isCancelEnabled() const;
    // The bar's value and format as shown; for tests and screenshots.
    int progressValue() const;
    QString progressFormat() const;
    QString commandCountText() const;

signals:
    void cancelRequested();
    void suspendChangeRequested(bool suspended);
    void showed();
    void hided();

public slots:
    void start(const QString &title);
    void start(const QVariant &title);
    void startWithoutTotalProgress(const QString &title);
    void startWithoutTotalProgress(const QVariant &title);
    void setCommandCount(int current, int max);
    void resetCommandCount();
    void incrementCommandCountMax();
    void incrementCommandCountCurrent();
    void setProgressValue(int current);
    void setProgressValue(int done, int total);
    void hideTotalProgress();
    void showTotalProgress();
    void disableCancelButton();
    void requestCancel();
    void requestCancelWithoutConfirm();
    void hideWithDelay(int delayTime);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void begin(const QString &title);
    void setTotalSpacerWidth(int width);

    std::unique_ptr<Ui::CommandProgressIndicator> ui;
    QTimer hideTimer;
    int current = 0;
    int max = 0;
};

}
