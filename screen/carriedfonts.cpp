// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the fonts compiled into the program's resources.
#include "carriedfonts.h"

#include <QDirIterator>
#include <QFontDatabase>

void addCarriedFonts()
{
    static const bool added = [] {
        QDirIterator fonts(QStringLiteral(":/fonts"), { QStringLiteral("*.ttf") }, QDir::Files);
        while (fonts.hasNext()) {
            const QString font = fonts.next();
            // Unreadable only if the build is broken; the captions then fall back to another face.
            if (QFontDatabase::addApplicationFont(font) < 0)
                qWarning("bookorder: cannot load the font %s carried in the program", qPrintable(font));
        }
        return true;
    }();
    Q_UNUSED(added);
}
