#pragma once

#include "core/values/askuser.h"

#include <QPointer>
#include <QWidget>

// The ask handler of the window: every question becomes a modal message box
// (a box with "Don't ask again" when the question has a key), shown over the
// window without the wait cursor, which comes back when the box closes.
class WindowAskHandler
{
public:
    explicit WindowAskHandler(QWidget* parent) : m_parent(parent) {}

    UserAnswer operator()(const UserQuestion& question) const;

    // Registers a handler for the window.
    static void install(QWidget* parent);
    // Takes the registered handler away if it is the one of this window, so
    // that a handler a test set later stays.
    static void uninstall(QWidget* parent);

    QWidget* parent() const { return m_parent.data(); }

private:
    QPointer<QWidget> m_parent;
};
