/*
 * Implements a text with its locale as a handle on a reference-counted record, copied only when
 * written. Copies share the record, and a setter whose value really differs calls detach first, so
 * the change shows in one handle only. Default-constructed and cleared values all point to one
 * permanent empty record, which spares them an allocation.
 */
#include "core/values/ualocalizedtext.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"

namespace {

// Holds one reference that is never given back, so it is never deleted.
UaLocalizedTextPrivate* sharedEmpty()
{
    // The lasting reference also guards the content: with one value attached the count is 2, so
    // detach copies instead of writing into the record that all empty values share.
    static UaLocalizedTextPrivate* empty = [] {
        auto* d = new UaLocalizedTextPrivate;
        d->ref();
        return d;
    }();
    return empty;
}

} // namespace

UaLocalizedText::UaLocalizedText()
    : d(sharedEmpty())
{
    d->ref();
}

UaLocalizedText::UaLocalizedText(const char* text)
    : d(new UaLocalizedTextPrivate)
{
    // Sources are UTF-8; for ASCII this is the same as Latin-1.
    d->text = QString::fromUtf8(text);
    d->ref();
}

UaLocalizedText::UaLocalizedText(const QString& text, const QString& locale)
    : d(new UaLocalizedTextPrivate)
{
    d->text = text;
    d->locale = locale;
    d->ref();
}

UaLocalizedText::UaLocalizedText(const UaLocalizedText& other)
    : IEncodeable(other), d(other.d)
{
    d->ref();
}

UaLocalizedText& UaLocalizedText::operator=(const UaLocalizedText& other)
{
    // Taking the new reference first keeps the record alive when a value is assigned to itself.
    other.d->ref();
    UaLocalizedTextPrivate* old = d;
    d = other.d;
    old->deref();
    return *this;
}

UaLocalizedText::~UaLocalizedText()
{
    d->deref();
}

const QString& UaLocalizedText::text() const
{
    return d->text;
}

const QString& UaLocalizedText::locale() const
{
    return d->locale;
}

void UaLocalizedText::setText(const QString& text)
{
    if (d->text == text)
        return;
    detach();
    d->text = text;
}

void UaLocalizedText::setLocale(const QString& locale)
{
    if (d->locale == locale)
        return;
    detach();
    d->locale = locale;
}

bool UaLocalizedText::isNull() const
{
    // Judged by content, so a value with its own record is null too once both strings are empty.
    return d->text.isEmpty() && d->locale.isEmpty();
}

void UaLocalizedText::clear()
{
    UaLocalizedTextPrivate* empty = sharedEmpty();
    if (d == empty)
        return;
    empty->ref();
    UaLocalizedTextPrivate* old = d;
    d = empty;
    old->deref();
}

bool UaLocalizedText::operator==(const UaLocalizedText& other) const
{
    if (d == other.d)
        return true;
    return d->text == other.d->text && d->locale == other.d->locale;
}

bool UaLocalizedText::operator<(const UaLocalizedText& other) const
{
    if (d->text == other.d->text)
        return d->locale < other.d->locale;
    return d->text < other.d->text;
}

void UaLocalizedText::encode(AbstractEncoder* encoder)
{
    encoder->encodeString(QStringLiteral("Locale"), d->locale);
    encoder->encodeString(QStringLiteral("Text"), d->text);
}

void UaLocalizedText::decode(AbstractDecoder* decoder)
{
    // A failed read leaves its string empty, and the empty string is stored:
    // the file reader judges the decoder's state after the whole section.
    QString locale;
    QString text;
    decoder->decodeString(QStringLiteral("Locale"), locale);
    decoder->decodeString(QStringLiteral("Text"), text);
    setLocale(locale);
    setText(text);
}

void UaLocalizedText::detach()
{
    // A count of 1 means this handle is the sole owner and may write in place.
    if (d->refCount() <= 1)
        return;
    auto* copy = new UaLocalizedTextPrivate(*d);
    UaLocalizedTextPrivate* old = d;
    d = copy;
    d->ref();
    old->deref();
}
