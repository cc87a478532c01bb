/*
 * Reduces a type dictionary or schema to plain strings and reports how two such reductions differ.
 * Both picture functions parse the text, collect the root's prefixes, and turn each top-level
 * element into a TypePicture whose type names are resolved against those prefixes. typeOrder keeps
 * the document order, and types gives access by name. comparePictures needs both: the order for
 * its walk and its order check, the map for the details. Details that no picture records cannot
 * show up as a difference.
 */
#include "typedictionarypicture.h"

#include <QDomDocument>
#include <QHash>

namespace {

// Prefix declarations of the root (the documents declare all there).
QHash<QString, QString> prefixesOf(const QDomElement& root)
{
    // The key is the part behind "xmlns:", so xmlns:tns="urn:t" is stored as tns to urn:t. A
    // default xmlns is not collected.
    QHash<QString, QString> prefixes;
    const QDomNamedNodeMap attributes = root.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if (attribute.name().startsWith(QLatin1String("xmlns:")))
            prefixes.insert(attribute.name().mid(6), attribute.value());
    }
    return prefixes;
}

// With tns bound to urn:t, "tns:Point" becomes "{urn:t}Point". "Point" becomes "{}Point", and with
// an unbound prefix "x:Point" becomes "{?x}Point", so the unknown prefix stays visible in a
// comparison. An empty name stays empty, which keeps "no type given" apart from a type without
// namespace.
QString resolved(const QHash<QString, QString>& prefixes, const QString& qname)
{
    if (qname.isEmpty())
        return QString();
    const int colon = qname.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return QStringLiteral("{}") + qname;
    const QString prefix = qname.left(colon);
    // Both values go into one arg call, so a percent sign in the namespace is not taken for a
    // placeholder.
    return QStringLiteral("{%1}%2").arg(prefixes.value(prefix, QStringLiteral("?") + prefix), qname.mid(colon + 1));
}

// Cuts the prefix, so "opc:Field" and "Field" are treated alike.
QString localName(const QDomElement& element)
{
    const QString name = element.tagName();
    const int colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

QDomDocument parse(const QByteArray& text, bool* ok)
{
    // Namespace processing is off, so the xmlns attributes and the prefixes in tag names survive
    // for prefixesOf and localName. The outcome goes to ok only and the callers carry on
    // regardless. comparePictures doesn't look at it either, so a test has to check parsed itself.
    QDomDocument document;
    *ok = bool(document.setContent(text, false));
    return document;
}

// Flattens nested groups into one list in document order. A sequence leaves no trace, while a
// choice puts "choice/" before its elements: element B of type tns:T inside a choice gives
// "choice/B : {urn:t}T". Other tags are passed over, and of an element only name and type are
// kept, so a different minOccurs is not noticed.
void collectElements(const QDomElement& parent, const QHash<QString, QString>& prefixes, const QString& context,
                     QStringList& members)
{
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = localName(child);
        if (tag == QLatin1String("element")) {
            QString line = context + child.attribute(QStringLiteral("name"));
            if (child.hasAttribute(QStringLiteral("type")))
                line += QStringLiteral(" : ") + resolved(prefixes, child.attribute(QStringLiteral("type")));
            members.append(line);
        } else if (tag == QLatin1String("sequence")) {
            collectElements(child, prefixes, context, members);
        } else if (tag == QLatin1String("choice")) {
            // The context grows with each level, so a choice within a choice reads
            // "choice/choice/".
            collectElements(child, prefixes, context + QStringLiteral("choice/"), members);
        }
    }
}

} // namespace

DictionaryPicture binaryDictionaryPicture(const QByteArray& text)
{
    DictionaryPicture picture;
    const QDomDocument document = parse(text, &picture.parsed);
    const QDomElement root = document.documentElement();
    const QHash<QString, QString> prefixes = prefixesOf(root);
    picture.targetNamespace = root.attribute(QStringLiteral("TargetNamespace"));
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = localName(child);
        if (tag == QLatin1String("Import")) {
            picture.imports.append(child.attribute(QStringLiteral("Namespace")));
            continue;
        }
        TypePicture type;
        type.kind = tag;
        // A missing BaseType reads as an empty string, which resolved leaves empty.
        type.baseType = resolved(prefixes, child.attribute(QStringLiteral("BaseType")));
        // The fixed list sets the order of the entries, so the attribute order in the document
        // plays no part.
        for (const char* name : {"LengthInBits", "IsOptionSet"}) {
            if (child.hasAttribute(QLatin1String(name)))
                type.attributes.append(QStringLiteral("%1=%2").arg(QLatin1String(name), child.attribute(QLatin1String(name))));
        }
        for (QDomElement member = child.firstChildElement(); !member.isNull(); member = member.nextSiblingElement()) {
            const QString memberTag = localName(member);
            if (memberTag == QLatin1String("EnumeratedValue")) {
                type.members.append(QStringLiteral("%1=%2").arg(member.attribute(QStringLiteral("Name")),
                                                                 member.attribute(QStringLiteral("Value"))));
            } else if (memberTag == QLatin1String("Field")) {
                // Example of a finished line: "Items : {urn:t}Item LengthField=NoOfItems". Absent
                // attributes add nothing.
                QString line = member.attribute(QStringLiteral("Name")) + QStringLiteral(" : ")
                               + resolved(prefixes, member.attribute(QStringLiteral("TypeName")));
                for (const char* name : {"LengthField", "SwitchField", "SwitchValue", "Length"}) {
                    if (member.hasAttribute(QLatin1String(name)))
                        line += QStringLiteral(" %1=%2").arg(QLatin1String(name), member.attribute(QLatin1String(name)));
                }
                // SourceType holds a prefixed type name, so it can't go through the loop above,
                // which copies values as they are.
                if (member.hasAttribute(QStringLiteral("SourceType")))
                    line += QStringLiteral(" SourceType=") + resolved(prefixes, member.attribute(QStringLiteral("SourceType")));
                type.members.append(line);
            }
        }
        const QString name = child.attribute(QStringLiteral("Name"));
        // If a name occurs twice, typeOrder lists it twice while the map keeps only the last
        // picture.
        picture.typeOrder.append(name);
        picture.types.insert(name, type);
    }
    return picture;
}

DictionaryPicture xmlSchemaPicture(const QByteArray& text)
{
    DictionaryPicture picture;
    const QDomDocument document = parse(text, &picture.parsed);
    const QDomElement root = document.documentElement();
    const QHash<QString, QString> prefixes = prefixesOf(root);
    picture.targetNamespace = root.attribute(QStringLiteral("targetNamespace"));
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = localName(child);
        if (tag == QLatin1String("import")) {
            picture.imports.append(child.attribute(QStringLiteral("namespace")));
            continue;
        }
        // An annotation at the top level defines no type and would otherwise be recorded as one.
        if (tag == QLatin1String("annotation"))
            continue;
        TypePicture type;
        type.kind = tag;
        if (tag == QLatin1String("element")) {
            type.baseType = resolved(prefixes, child.attribute(QStringLiteral("type")));
        } else if (tag == QLatin1String("simpleType")) {
            // This lookup goes by the full tag name, so the schema has to use the prefix xs here,
            // whereas the tag tests above ignore the prefix.
            const QDomElement restriction = child.firstChildElement(QStringLiteral("xs:restriction"));
            type.baseType = resolved(prefixes, restriction.attribute(QStringLiteral("base")));
            for (QDomElement e = restriction.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
                type.members.append(e.attribute(QStringLiteral("value")));
        } else if (tag == QLatin1String("complexType")) {
            const QDomElement extension = child.firstChildElement(QStringLiteral("xs:complexContent"))
                                              .firstChildElement(QStringLiteral("xs:extension"));
            // A derived type lists only the elements it adds; the inherited ones are represented
            // by baseType. Without an extension, the elements are collected from the complexType
            // itself and baseType stays empty.
            if (!extension.isNull()) {
                type.baseType = resolved(prefixes, extension.attribute(QStringLiteral("base")));
                collectElements(extension, prefixes, QString(), type.members);
            } else {
                collectElements(child, prefixes, QString(), type.members);
            }
        }
        // The tag is part of the key because a schema may hold an element and a type of the same
        // name: "complexType Point" and "element Point" must not overwrite each other.
        const QString name = tag + QLatin1Char(' ') + child.attribute(QStringLiteral("name"));
        picture.typeOrder.append(name);
        picture.types.insert(name, type);
    }
    return picture;
}

QString PictureDifference::text() const
{
    return QStringLiteral("%1 [%2] published \"%3\" written \"%4\"").arg(type, aspect, published, written);
}

// An empty result means that the two pictures agree in all compared parts. Findings come in a
// fixed order: document, missing types, extra types, type order, then details by type in published
// order.
QList<PictureDifference> comparePictures(const DictionaryPicture& published, const DictionaryPicture& written)
{
    QList<PictureDifference> result;
    if (published.targetNamespace != written.targetNamespace)
        result.append({QString(), QStringLiteral("target"), published.targetNamespace, written.targetNamespace});
    if (published.imports != written.imports)
        result.append({QString(), QStringLiteral("imports"), published.imports.join(QLatin1Char(' ')),
                       written.imports.join(QLatin1Char(' '))});
    // Order is judged on the types found in both documents, so a missing or extra type doesn't
    // count as a change of order too. Published A B C against written A C gives only "missing" for
    // B, while A C B gives one "order" finding.
    QStringList commonPublished;
    for (const QString& name : published.typeOrder) {
        if (!written.types.contains(name))
            result.append({name, QStringLiteral("missing"), published.types.value(name).kind, QString()});
        else
            commonPublished.append(name);
    }
    QStringList commonWritten;
    for (const QString& name : written.typeOrder) {
        if (!published.types.contains(name))
            result.append({name, QStringLiteral("extra"), QString(), written.types.value(name).kind});
        else
            commonWritten.append(name);
    }
    if (commonPublished != commonWritten)
        result.append({QString(), QStringLiteral("order"), commonPublished.join(QLatin1Char(' ')),
                       commonWritten.join(QLatin1Char(' '))});
    for (const QString& name : commonPublished) {
        const TypePicture a = published.types.value(name);
        const TypePicture b = written.types.value(name);
        if (a.kind != b.kind)
            result.append({name, QStringLiteral("kind"), a.kind, b.kind});
        if (a.baseType != b.baseType)
            result.append({name, QStringLiteral("base"), a.baseType, b.baseType});
        if (a.attributes != b.attributes)
            result.append({name, QStringLiteral("attributes"), a.attributes.join(QLatin1Char(' ')),
                           b.attributes.join(QLatin1Char(' '))});
        // With equal counts, members are compared by position, so two swapped fields give two
        // "member" findings. With different counts, one inserted field would shift all that
        // follow, so a single "members" finding shows both full lists.
        if (a.members.size() == b.members.size()) {
            for (int i = 0; i < a.members.size(); ++i) {
                if (a.members.at(i) != b.members.at(i))
                    result.append({name, QStringLiteral("member"), a.members.at(i), b.members.at(i)});
            }
        } else {
            result.append({name, QStringLiteral("members"), a.members.join(QStringLiteral(" | ")),
                           b.members.join(QStringLiteral(" | "))});
        }
    }
    return result;
}
