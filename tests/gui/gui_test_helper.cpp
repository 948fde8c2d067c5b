// Shared set-up of the window tests: a throw-away home, quick time limits, and boxes answered by the test.
#include "gui_test_helper.h"

#include "gui/MessageDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QDir>
#include <QFile>

using qel::vkpr::gui::MessageDialog;

// The dir member already exists when this body runs, so its path can be used at once. HOME and the
// XDG variables are set in the process environment, which is why this must be built before the
// application reads them.
FreshHome::FreshHome()
{
    QDir(dir.path()).mkpath(QStringLiteral("runtime"));
    // The runtime folder gets owner-only access, as the XDG base directory rules require of it.
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", dir.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral(".config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral(".local/share")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral(".cache")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("runtime")).toLocal8Bit());
}

BoxRecorder::BoxRecorder(Answer answer)
    : reply(std::move(answer))
{
    // Installs a runner that captures this. The destructor removes it and copying is deleted, so
    // the runner never refers to a recorder that has gone.
    MessageDialog::setBoxRunner([this](QMessageBox &box) {
        const auto buttonOf = [&box](QAbstractButton *button) {
            return button ? box.standardButton(button) : QMessageBox::NoButton;
        };
        QStringList buttonTexts;
        for (QAbstractButton *button : box.buttons())
            buttonTexts << button->text();
        // Each box is recorded before the answer runs, so an answer can already find it in boxes.
        boxes.append({box.windowTitle(), box.text(), box.icon(), box.standardButtons(),
                      box.defaultButton() ? box.standardButton(box.defaultButton()) : QMessageBox::NoButton,
                      buttonOf(box.escapeButton()), box.informativeText(), buttonTexts});
        if (reply)
            return reply(box);
        // Without an answer, the box's default button is returned as its result, or Ok when the
        // box has none.
        return int(boxes.last().defaultButton != QMessageBox::NoButton ? boxes.last().defaultButton
                                                                          : QMessageBox::Ok);
    });
}

BoxRecorder::~BoxRecorder()
{
    // An empty runner restores the normal dialog behaviour.
    MessageDialog::setBoxRunner({});
}

// The texts of all recorded boxes, in the order they were opened.
QStringList BoxRecorder::texts() const
{
    QStringList list;
    for (const Box &box : boxes)
        list << box.text;
    return list;
}

void drop(QAbstractItemView *view, QMimeData *mime, const QPoint &at)
{
    // Enter, move and drop are sent in the order a real drag produces, each delivered
    // synchronously to the viewport. A view that decides acceptance in its enter or move handler
    // therefore sees those events before the drop.
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    QDropEvent dropped(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &dropped);
}
