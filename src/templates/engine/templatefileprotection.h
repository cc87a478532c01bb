#pragma once

#include <QByteArray>
#include <QString>

// Reads a template or template-set file, checking its detached signature
// ("<file>.sig", RSA with SHA-256) against the public keys in the program
// folder's "keys". Files below the program's "templates" folder must carry a
// signature that verifies; elsewhere a file without ".sig" is a user's plain
// file, and one with a ".sig" must verify like a shipped one.
class TemplateFileProtection
{
public:
    enum Result { Read = 0, CannotOpen = 1, NotVerified = 2 };

    TemplateFileProtection() = default;

    // The file's text (UTF-8; a leading byte-order mark dropped) on Read;
    // `text` is left empty otherwise.
    int readFile(const QString& path, QString& text);

    // The folder whose files must verify and the folder of the public keys.
    static QString protectedFolder();
    static QString keysFolder();

    // Whether one of the keys in keysFolder() verifies the signature of data.
    static bool verify(const QByteArray& data, const QByteArray& signature);
};
