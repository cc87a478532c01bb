#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Decides whether a text can be an identifier in the generated C, C++ and C#
// code, and turns any text into one.
class SymbolicNameValidator
{
public:
    enum CheckResult { Valid = 0, NotAnIdentifier = 1, ReservedWord = 2, Empty = 3 };

    SymbolicNameValidator();

    // The process-wide validator.
    static const SymbolicNameValidator& instance();

    // One of CheckResult: empty first, then the identifier pattern, then the
    // reserved words (exact, case-sensitive).
    int check(const QString& name) const;

    // A repaired name. A name that starts with a letter outside A to Z keeps a
    // "_" there, so the result of such a name still fails check().
    QString makeValid(const QString& name) const;

    bool isReservedWord(const QString& name) const;

private:
    QRegularExpression m_identifier;
    QRegularExpression m_invalidCharacter;
    QRegularExpression m_nonWordCharacter;
    QStringList m_reservedWords;
};
