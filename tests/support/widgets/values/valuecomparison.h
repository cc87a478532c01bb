#pragma once

#include "core/values/uavalue.h"

#include <QByteArray>
#include <QString>

// Values compared bit for bit: through their binary model-file form, which
// tells -0.0 from 0.0 and a NaN from another number (UaValue's operator==
// does neither).
QByteArray valueBytes(const UaValue& value);
bool identicalValues(const UaValue& a, const UaValue& b);
// Kind, shape and content, for failure messages.
QString describeValue(const UaValue& value);

#define QUORVELLE_COMPARE_VALUES(actual, expected)                                                              \
    QVERIFY2(identicalValues((actual), (expected)),                                                            \
             qPrintable(QStringLiteral("got %1, expected %2").arg(describeValue(actual), describeValue(expected))))
