/*
 * Makes damaged copies of an XML text for testing how a reader copes with them. The constructor
 * scans the source once and records byte offsets of tags, whole elements, digit runs and places
 * for insertion; mutate() applies one kind of damage at such a place to a copy and describes it.
 * The source stays unchanged and the choices come from the caller's generator alone, so the same
 * generator state gives the same mutation.
 */
#include "nodesetmutator.h"

#include <QRandomGenerator>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

NodeSetMutator::NodeSetMutator(const QByteArray& source)
    : m_source(source)
{
    QList<int> open;
    const int size = int(source.size());
    int i = 0;
    while (i < size) {
        if (source.at(i) != '<') {
            // Only digits outside tags are recorded, so attribute values stay out. A sign or point
            // is not part of the run: "-1.5" gives two runs, 1 and 5.
            if (isDigit(source.at(i))) {
                const int start = i;
                while (i < size && isDigit(source.at(i)))
                    ++i;
                m_numbers.append({start, i - start});
                continue;
            }
            ++i;
            continue;
        }
        const int start = i;
        // Comments and CDATA sections are skipped whole, so tags and digits inside them do not
        // count. An unterminated one runs to the end of the source.
        if (source.mid(i, 4) == "<!--") {
            const int end = int(source.indexOf("-->", i + 4));
            i = end < 0 ? size : end + 3;
            continue;
        }
        if (source.mid(i, 9) == "<![CDATA[") {
            const int end = int(source.indexOf("]]>", i + 9));
            i = end < 0 ? size : end + 3;
            continue;
        }
        // To the end of the tag; a quoted value may hold ">".
        char quote = 0;
        int j = i + 1;
        for (; j < size; ++j) {
            const char c = source.at(j);
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        const int end = j < size ? j + 1 : size;
        const QByteArray tag = source.mid(start, end - start);
        if (tag.startsWith("<?") || tag.startsWith("<!")) {
            i = end;
            continue;
        }
        m_boundaries.append(start);
        if (tag.startsWith("</")) {
            // An end tag closes the latest open start tag; names are not compared. Elements are
            // recorded when they end, so children precede parents and the root of a well-formed
            // document is last: <a><b/></a> gives {3, 7} and then {0, 11}.
            if (!open.isEmpty())
                m_elements.append({open.takeLast(), end});
        } else if (tag.endsWith("/>")) {
            m_elements.append({start, end});
        } else {
            open.append(start);
            // Compared with the whole tag, so one with attributes does not match. The offset lies
            // just behind the start tag, where content can be inserted.
            if (tag == "<Extension>" || tag == "<uax:Body>")
                m_openContainers.append(end);
        }
        i = end;
    }
}

NodeSetMutator::Mutation NodeSetMutator::mutate(QRandomGenerator& random) const
{
    Mutation mutation;
    QByteArray bytes = m_source;
    // Gives 0 to count - 1, and 0 for an empty count. An empty list has no entry 0, so the kinds
    // that need entries are replaced below.
    auto pick = [&random](qsizetype count) { return int(random.bounded(quint32(qMax<qsizetype>(count, 1)))); };
    int kind = pick(6);
    // Kind 1 has no case of its own and lands in the default branch, which needs none of the
    // recorded lists.
    if (kind == 4 && m_numbers.isEmpty())
        kind = 1;
    if ((kind == 2 || kind == 3) && m_elements.isEmpty())
        kind = 1;
    switch (kind) {
    case 0: {
        const int at = m_boundaries.isEmpty() ? pick(bytes.size()) : m_boundaries.at(pick(m_boundaries.size()));
        mutation.bytes = bytes.left(at);
        mutation.description = QStringLiteral("cut at byte %1").arg(at);
        return mutation;
    }
    case 2:
    case 3: {
        // Not the root: it would leave no document at all.
        const QPair<int, int> span = m_elements.at(pick(m_elements.size() - 1));
        const QByteArray element = bytes.mid(span.first, span.second - span.first);
        if (kind == 2) {
            // Inserted at the end of the span, so the copy directly follows the original as a
            // sibling.
            bytes.insert(span.second, element);
            mutation.description = QStringLiteral("element at byte %1 duplicated").arg(span.first);
        } else {
            bytes.remove(span.first, span.second - span.first);
            mutation.description = QStringLiteral("element at byte %1 dropped").arg(span.first);
        }
        mutation.bytes = bytes;
        return mutation;
    }
    case 4: {
        // Mostly values just past an integer range: 65536 is 2^16, 2147483648 is 2^31, 4294967296
        // is 2^32 and 18446744073709551616 is 2^64. 1e999 is beyond the range of a double.
        static const char* const huge[] = {"99999999999999999999999", "4294967296", "-2147483649",
                                           "18446744073709551616", "1e999", "-0", "65536", "2147483648"};
        const QPair<int, int> number = m_numbers.at(pick(m_numbers.size()));
        const char* text = huge[pick(sizeof huge / sizeof *huge)];
        bytes.replace(number.first, number.second, text);
        mutation.bytes = bytes;
        mutation.description = QStringLiteral("number at byte %1 made %2").arg(number.first).arg(QLatin1String(text));
        return mutation;
    }
    case 5: {
        // Below libxml2's depth limit the reader's own walks meet it; above,
        // the parser refuses it.
        static const int depths[] = {200, 5000};
        const int depth = depths[pick(2)];
        // Without a known container, a tag start other than the first is used, so the nesting does
        // not land in front of the root element.
        int at = 0;
        if (!m_openContainers.isEmpty())
            at = m_openContainers.at(pick(m_openContainers.size()));
        else if (m_boundaries.size() > 1)
            at = m_boundaries.at(1 + pick(m_boundaries.size() - 1));
        QByteArray nesting;
        for (int i = 0; i < depth; ++i)
            nesting += "<n:deep xmlns:n=\"urn:deep\">";
        for (int i = 0; i < depth; ++i)
            nesting += "</n:deep>";
        bytes.insert(at, nesting);
        mutation.bytes = bytes;
        mutation.description = QStringLiteral("%1 nested elements at byte %2").arg(depth).arg(at);
        return mutation;
    }
    default: {
        // The array has no terminator; the last '\0' is an entry like the others, so sizeof counts
        // the choices. 0xFF never occurs in UTF-8, and 0xC3 needs a continuation byte after it.
        static const char flips[] = {'<', '>', '&', '"', '\'', '/', '=', ' ', 'x', '0', ':', ';', '\x01', '\xff',
                                     '\xc3', '\0'};
        // One to three bytes are overwritten, so the length stays the same. A place can come up
        // twice, and a byte can be replaced by itself.
        const int count = 1 + pick(3);
        QStringList places;
        for (int i = 0; i < count; ++i) {
            const int at = pick(bytes.size());
            bytes[at] = flips[pick(sizeof flips)];
            places.append(QString::number(at));
        }
        mutation.bytes = bytes;
        mutation.description = QStringLiteral("characters flipped at bytes %1").arg(places.join(QLatin1Char(',')));
        return mutation;
    }
    }
}
