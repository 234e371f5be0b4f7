#include "app/ProgramFont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace app {

void applyProgramFont()
{
    QFont f = QApplication::font();
    for (const char* family : {"NanumGothic", "Malgun Gothic", "Gulim"}) {
        if (QFontDatabase::hasFamily(QLatin1String(family))) {
            f.setFamily(QLatin1String(family));
            break;
        }
    }
    f.setPointSize(9);
    QApplication::setFont(f);
}

} // namespace app
