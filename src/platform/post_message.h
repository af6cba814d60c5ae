#pragma once

#include <QMetaObject>
#include <QObject>

#include "platform/window_messages.h"

// Posted: handled later by the event loop, after the current command has finished.
inline void PostMessage(QObject* context, IMessageTarget& target, unsigned message, uintptr_t wParam = 0,
                        intptr_t lParam = 0) {
    QMetaObject::invokeMethod(
        context, [&target, message, wParam, lParam] { target.OnWindowMessage(message, wParam, lParam); },
        Qt::QueuedConnection);
}
