#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A comparable picture of an OPC Binary type dictionary or of an XML schema
// of data types, parsed from its text: type references are resolved to
// "{namespace}name", so that two documents compare equal whatever prefixes
// and attribute order they use.
struct TypePicture
{
    QString kind;        // "StructuredType", "EnumeratedType", "complexType", "simpleType", "element"
    QString baseType;    // resolved BaseType, restriction or extension base, element type
    QStringList members; // fields or elements in order, enumeration entries
    QStringList attributes; // further attributes of the type ("LengthInBits=32")
};

struct DictionaryPicture
{
    bool parsed = false;
    QString targetNamespace;
    QStringList imports;   // in document order
    QStringList typeOrder; // type names in document order
    QMap<QString, TypePicture> types;
};

DictionaryPicture binaryDictionaryPicture(const QByteArray& text);
DictionaryPicture xmlSchemaPicture(const QByteArray& text);

// One finding of comparePictures.
struct PictureDifference
{
    QString type;      // the type (or "" for the document)
    QString aspect;    // "missing", "extra", "kind", "base", "member", "members", "attributes", "order"
    QString published;
    QString written;
    QString text() const;
};

QList<PictureDifference> comparePictures(const DictionaryPicture& published, const DictionaryPicture& written);
