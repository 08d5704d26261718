/*
 * Runs the registered GoogleTest tests while one application object stays alive.
 */
#include "services/application.h"

#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Qt reads this during application construction, so set it first; a non-empty preset wins.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // number formats must not depend on the machine
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    cota::services::Application app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
