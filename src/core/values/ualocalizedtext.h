/*
 * Declares a locale and text pair that is cheap to copy: handles share one record, and the setters
 * separate them before a change.
 */
#pragma once

#include "core/values/iencodeable.h"
#include "core/values/refcounted.h"

#include <QMetaType>
#include <QString>

// The record behind the handles; write to it only after detach, since several values may point to
// it.
class UaLocalizedTextPrivate : public RefCounted
{
public:
    QString text;
    QString locale;
};

// A locale and a text: display names, descriptions, enumeration strings.
class UaLocalizedText : public IEncodeable
{
public:
    UaLocalizedText();
    explicit UaLocalizedText(const char* text);
    UaLocalizedText(const QString& text, const QString& locale);
    UaLocalizedText(const UaLocalizedText& other);
    UaLocalizedText& operator=(const UaLocalizedText& other);
    ~UaLocalizedText() override;

    // The reference points into the record, so copy the string if it must outlive a change to this
    // value.
    const QString& text() const;
    const QString& locale() const;
    void setText(const QString& text);
    void setLocale(const QString& locale);

    bool isNull() const;
    void clear();

    bool operator==(const UaLocalizedText& other) const;
    bool operator!=(const UaLocalizedText& other) const { return !(*this == other); }
    // Ordered by text first, then by locale.
    bool operator<(const UaLocalizedText& other) const;

    // Locale, then text.
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

private:
    void detach();

    // Never null: every constructor attaches a record and takes a reference.
    UaLocalizedTextPrivate* d;
};

Q_DECLARE_METATYPE(UaLocalizedText)
