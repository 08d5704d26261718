#include "cell.h"

#include <QLocale>
#include <QString>

namespace cota::sheets {

// QLocale::system() follows LC_ALL, LC_NUMERIC and LANG on Unix, without needing the
// locale to be installed.
DecimalSettings userDecimalSettings()
{
    const QString point = QLocale::system().decimalPoint();
    DecimalSettings settings;
    if (point.size() == 1 && point.at(0).unicode() < 0x80)
        settings.decimalPoint = char(point.at(0).unicode());
    return settings;
}

} // namespace cota::sheets
