#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QUuid>

class Permissions;
class UaLocalizedText;

// Text forms and small elements of NodeSet2 documents, shared by the XML
// value encoder, the NodeSet writer and its reader.

// xs:dateTime in UTC: a time of another zone is converted first, the
// milliseconds are written when there are any ("2020-05-01T10:20:30.120Z"),
// years below 1000 get four digits. An invalid value gives
// "1900-01-01T00:00:00Z".
QString dateTimeText(const QDateTime& value);

// The shortest text that reads back to the same number, with the spellings
// of xs:double for the special values: "INF", "-INF", "NaN".
QString numberText(double value);
// The same for a float: the fewest digits that give the same float back.
QString floatText(float value);

// The codes of the set bits joined by ";" (AR;R;W ...); empty for no bit.
QString permissionsText(const Permissions& permissions);
// Reads such a text, also the combined codes OB, OP and A. Unknown codes set
// ok (when given) to false and are skipped.
quint32 permissionsFromText(const QString& text, bool* ok = nullptr);

// Base64 with padding, broken into lines: 81 characters, then lines of a
// line break, eight spaces and 72 characters.
QString byteStringText(const QByteArray& bytes);

// 8-4-4-4-12 lower-case hexadecimal digits without braces.
QString guidText(const QUuid& guid);

// An element with the text node (also an empty one) and "Locale" only when
// the locale is set; the form of DisplayName, Description and InverseName.
void appendLocalizedTextElement(QDomElement& parent, QDomDocument& document, const QString& elementName,
                                const UaLocalizedText& text);
void appendDisplayName(QDomElement& parent, QDomDocument& document, const UaLocalizedText& text);
void appendDescription(QDomElement& parent, QDomDocument& document, const UaLocalizedText& text);
void appendTextElement(QDomElement& parent, QDomDocument& document, const QString& elementName,
                       const QString& text);

// The value form: "uax:Locale" when set, then "uax:Text" when set.
QDomElement createLocalizedTextValue(QDomDocument& document, const QString& elementName,
                                     const UaLocalizedText& text);
void appendLocalizedTextValue(QDomElement& parent, QDomDocument& document, const QString& elementName,
                              const UaLocalizedText& text);
// The element with the child "uax:String" holding guidText.
QDomElement createGuidElement(QDomDocument& document, const QString& elementName, const QUuid& guid);
// "uax:ByteString" with the plain Base64 (no line breaks).
void appendByteStringElement(QDomElement& parent, QDomDocument& document, const QByteArray& bytes);

// A deep copy of the node owned by the document, with the node's own names
// and namespaces; of a document node, its document element. Unlike
// QDomDocument::importNode it does not go through the source's owner
// document.
QDomNode deepCopyNode(QDomDocument& document, const QDomNode& source);

// A document that lives as long as the program. The readers make the XML
// fragments that the model keeps (node and model extensions) in it: a DOM
// node does not keep its document alive, and one whose document is gone
// dangles.
QDomDocument keptFragmentsDocument();

// A copy of the fragment owned by the document: elements without a prefix in
// the default namespace in scope (parentNamespaceUri for the fragment itself)
// are recreated without a namespace of their own, prefixed ones keep theirs,
// texts are copied, other node kinds dropped (null node).
QDomNode copyXmlNode(QDomDocument& document, const QDomNode& source, const QString& parentNamespaceUri);

// A deep copy of the node (a custom extension fragment) owned by the document,
// in the form the NodeSet writer stores extensions: with the UANodeSet
// namespace in scope, elements in the namespace of where they are put lose
// their own (copyXmlNode), all others keep theirs (deepCopyNode).
QDomNode cloneIntoNodeSetNamespace(QDomDocument& document, const QDomNode& node);
