#pragma once

#include "core/values/askuser.h"

#include <QList>
#include <QStringList>

// The questions asked while it lives, answered from a queue of buttons
// (default answers once the queue is empty).
class AskRecorder
{
public:
    AskRecorder();
    ~AskRecorder();
    AskRecorder(const AskRecorder&) = delete;
    AskRecorder& operator=(const AskRecorder&) = delete;
    QList<UserQuestion> asked;
    QList<int> answers;
    // "title|text|informativeText|buttons" of each question.
    QStringList lines() const;
};
