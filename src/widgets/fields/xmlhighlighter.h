/*
 * Declares a highlighter that holds its patterns and formats as members, so that they are built
 * once and reused for each block.
 */
#pragma once

#include <QList>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Colours the tags, element names, attribute names, attribute values and
// one-line comments of an XML fragment.
class XmlHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit XmlHighlighter(QObject* parent = nullptr);

protected:
    void highlightBlock(const QString& text) override;

private:
    // Formats the whole of each match; element names need only a captured part and are handled in
    // highlightBlock() itself.
    void colourAll(const QString& text, const QRegularExpression& pattern, const QTextCharFormat& format);

    QTextCharFormat m_bracketFormat;
    QTextCharFormat m_elementFormat;
    QTextCharFormat m_attributeFormat;
    QTextCharFormat m_commentFormat;
    QTextCharFormat m_valueFormat;

    QList<QRegularExpression> m_bracketPatterns;
    QRegularExpression m_elementPattern;
    QRegularExpression m_attributePattern;
    QRegularExpression m_commentPattern;
    QRegularExpression m_valuePattern;
};
