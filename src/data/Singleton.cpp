// Hands singletons to the application object, whichever thread creates them first.
#include "data/Singleton.h"

#include <QCoreApplication>
#include <QThread>

namespace qel::vkpr::data::detail {

void adoptByApplication(QObject *object)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() == app->thread()) {
        object->setParent(app);
        return;
    }
    // A parent must live in the same thread as its children, and the application's child list
    // belongs to the GUI thread: move the object there and let that thread adopt it.
    object->moveToThread(app->thread());
    QPointer<QObject> guard(object);
    QMetaObject::invokeMethod(app, [guard, app] {
        if (guard)
            guard->setParent(app);
    }, Qt::QueuedConnection);
}

}
