/*
 * Runs GoogleTest under one application object, drawing offscreen unless the environment names a
 * platform, which Qt reads when that object is constructed.
 */
#include "services/application.h"

#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // number formats must not depend on the machine
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    cota::services::Application app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
