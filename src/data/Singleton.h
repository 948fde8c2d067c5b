// Lazily created, identity-compared singletons for categories and profiles.
#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QPointer>

namespace qel::vkpr::data::detail {

// Gives the object to the application object so that it lives as long as the application;
// without an application object it lives as long as the process.
void adoptByApplication(QObject *object);

// The one instance of T. The pointer is tracked so that a call after the application object has
// gone creates a fresh instance instead of returning a dangling one.
template <class T>
T *singleton()
{
    static QMutex mutex;
    static QPointer<T> instance;
    QMutexLocker locker(&mutex);
    if (instance.isNull()) {
        instance = new T();
        adoptByApplication(instance.data());
    }
    return instance.data();
}

}
