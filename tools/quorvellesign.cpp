// Signs template and template-set files for the program: writes a detached
// "<file>.sig" next to each file, made with an RSA private key in PEM form.
// The program verifies it with the matching public key in its "keys" folder.

#include "templates/engine/templatesigning.h"

#include <QFile>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QTextStream err(stderr);
    if (argc < 3) {
        err << "Usage: quorvelle-sign <private-key.pem> <file>...\n";
        return 2;
    }
    QFile keyFile(QString::fromLocal8Bit(argv[1]));
    if (!keyFile.open(QIODevice::ReadOnly)) {
        err << keyFile.fileName() << ": " << keyFile.errorString() << "\n";
        return 1;
    }
    const QByteArray key = keyFile.readAll();
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        QString error;
        if (!signTemplateFile(QString::fromLocal8Bit(argv[i]), key, &error)) {
            err << error << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
